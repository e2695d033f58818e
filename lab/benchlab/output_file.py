"""Writing a chart as bench-lab writes its results, for the scripts.

- A regular file, or one that does not exist yet, is written under a
  temporary name in its own directory (made as mktemp makes one), then given
  the old file's owner (where we may) and mode (or the usual one) and
  renamed into place: never half a file.
- A symbolic link is followed as Linux's fs.protected_symlinks would allow:
  in a sticky world-writable directory (/tmp) only a link of ours or of the
  directory's owner. Another user's file or pipe there is refused.
- Standard output or standard error, a device or a pipe with a reader is
  written directly, never replaced. A standard stream closed when the
  script started is refused.
- Every signal that ends the script (SIGINT, SIGTERM, SIGHUP, SIGQUIT, ...)
  removes the temporary file and exits with 128 + the signal, in one line; a
  signal ignored at start stays ignored.
Every refusal raises OutputError with one line that says why."""
import errno
import os
import pwd
import signal
import stat
import tempfile

from . import exit_status
from .console_text import console_text

# The standard descriptors that were closed when the script started, opened
# on /dev/null since by reopen_closed_standard_descriptors.
CLOSED_AT_START = set()
# The temporary file being written, which a signal must remove.
_pending = []
ENDING_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT, signal.SIGALRM, signal.SIGUSR1,
                  signal.SIGUSR2)


class OutputError(Exception):
    pass


# What a script turns into one line, exit 1: a bad file met while drawing, an
# output that cannot be written.
FAILURES = (OutputError, OSError, ValueError, KeyError, TypeError, AttributeError, ArithmeticError, RecursionError)


def reopen_closed_standard_descriptors():
    """Standard descriptors closed at start opened on /dev/null, so that no
    file opened later takes their number; remembered in CLOSED_AT_START."""
    for fd in (0, 1, 2):
        try:
            os.fstat(fd)
        except OSError:
            CLOSED_AT_START.add(fd)
            opened = os.open(os.devnull, os.O_RDONLY if fd == 0 else os.O_WRONLY)
            if opened != fd:
                os.close(opened)


def _user(uid):
    try:
        return "user " + pwd.getpwuid(uid).pw_name
    except KeyError:
        return "user %d" % uid


def _kind(mode):
    if stat.S_ISREG(mode):
        return "file"
    if stat.S_ISLNK(mode):
        return "symbolic link"
    if stat.S_ISFIFO(mode):
        return "named pipe"
    if stat.S_ISDIR(mode):
        return "directory"
    return "device"


def _trusted(directory, owner):
    shared = directory.st_mode & stat.S_ISVTX and directory.st_mode & stat.S_IWOTH
    return not shared or owner in (os.geteuid(), directory.st_uid)


def _descriptor_link(link):
    """The descriptor a link in a process's descriptor folder stands for, and
    whether the folder is this process's own; None for an ordinary link."""
    folder = os.path.realpath(os.path.dirname(link) or ".")
    own = folder == "/proc/%d/fd" % os.getpid()
    name = os.path.basename(link)
    if (own or (folder.startswith("/proc/") and folder.endswith("/fd"))) and name.isdigit():
        return int(name), own
    return None, own


def _resolved(path):
    """The file the chain of links from path ends at, each link checked
    before it is followed, and whether it must be written in place."""
    for _ in range(40):
        try:
            link = os.lstat(path)
        except FileNotFoundError:
            return path, False
        if not stat.S_ISLNK(link.st_mode):
            return path, False
        directory = os.path.dirname(path) or "."
        if not _trusted(os.stat(directory), link.st_uid):
            raise OutputError("%s is a symbolic link of %s in the shared directory %s, which is not followed: "
                              "remove it, or give another file" % (path, _user(link.st_uid), directory))
        text = os.readlink(path)
        fd, own = _descriptor_link(path)
        if fd is not None:
            if own and fd in CLOSED_AT_START:
                raise OutputError("%s was closed when the script started: the chart would be lost"
                                  % ("standard output" if fd == 1 else "standard error" if fd == 2 else
                                     "descriptor %d" % fd))
            try:
                regular_named = (text.startswith("/") and stat.S_ISREG(os.stat(path).st_mode)
                                 and os.path.samestat(os.stat(text), os.stat(path)))
            except OSError:
                regular_named = False
            if not regular_named:
                return path, True
        path = os.path.join(directory, text)
    raise OutputError("%s: too many levels of symbolic links" % path)


def names_a_file(path):
    """Whether path is, or will be, a regular file that is not a standard
    stream: one beside which other files' names may be derived from it."""
    target, in_place = _resolved(path)
    try:
        found = os.stat(target)
    except FileNotFoundError:
        return not in_place
    return (not in_place and stat.S_ISREG(found.st_mode)
            and not any(fd not in CLOSED_AT_START and os.path.samestat(found, os.fstat(fd)) for fd in (1, 2)))


def written_first(failed, error, written):
    """The failure of `failed` after the files `written`, in one line naming them all."""
    return "%s could not be written: %s%s" % (failed, error, "; written: " + ", ".join(written) if written else "")


def _write_directly(path, found, data):
    if stat.S_ISFIFO(found.st_mode):
        try:
            fd = os.open(path, os.O_WRONLY | os.O_NONBLOCK | os.O_NOCTTY)
        except OSError as error:
            if error.errno == errno.ENXIO:  # nobody reads it
                raise OutputError("%s is a named pipe that no process reads: start its reader first" % path) from None
            raise
        os.set_blocking(fd, True)
    else:
        fd = os.open(path, os.O_WRONLY | os.O_NOCTTY)
    with os.fdopen(fd, "wb") as out:
        out.write(data)


def write(path, data):
    """Writes the bytes `data` to path by the rules above."""
    target, in_place = _resolved(path)
    try:
        found = os.stat(target)
    except FileNotFoundError:
        found = None
    if found is not None:
        for fd in (1, 2):
            if fd not in CLOSED_AT_START and os.path.samestat(found, os.fstat(fd)):
                os.write(fd, data)
                return
        if stat.S_ISDIR(found.st_mode):
            raise OutputError("%s is a directory" % target)
        if (stat.S_ISFIFO(found.st_mode) or stat.S_ISSOCK(found.st_mode)) and os.path.samestat(found, os.fstat(0)):
            raise OutputError("%s is the script's standard input, which would take the chart and lose it: "
                              "give a file" % path)
    directory = os.path.dirname(target) or "."
    if found is not None and not _trusted(os.stat(directory), found.st_uid):
        raise OutputError("%s is a %s of %s in the shared directory %s, which is not written: remove it, or give "
                          "another file" % (target, _kind(found.st_mode), _user(found.st_uid), directory))
    if found is not None and (in_place or not stat.S_ISREG(found.st_mode)):
        _write_directly(target, found, data)
        return
    handle, partial = tempfile.mkstemp(prefix=".bench-lab-chart-", suffix=".partial", dir=directory)
    _pending.append(partial)
    try:
        with os.fdopen(handle, "wb") as out:
            out.write(data)
            out.flush()
            os.fsync(out.fileno())
        if found is not None:
            try:  # the old chart's owner kept where we may (root), as bench-lab keeps its results'
                os.chown(partial, found.st_uid, found.st_gid)
            except PermissionError:
                pass
            os.chmod(partial, stat.S_IMODE(found.st_mode) & 0o777)
        else:
            umask = os.umask(0)
            os.umask(umask)
            os.chmod(partial, 0o666 & ~umask)
        os.rename(partial, target)
    except BaseException:
        os.unlink(partial)
        raise
    finally:
        _pending.remove(partial)


def complain(program, message):
    """One line on standard error, `program` and the message, all text from outside escaped."""
    os.write(2, ("%s: %s\n" % (program, console_text(message))).encode("utf-8", "replace"))


def end_on_signals(program):
    """Each ending signal, unless ignored at start, removes the temporary file and ends the script, 128 + N."""
    def ended(number, _frame):
        for partial in _pending:
            try:
                os.unlink(partial)
            except OSError:
                pass
        try:
            complain(program, "ended by %s; no chart was left half-written" % signal.Signals(number).name)
        finally:
            os._exit(128 + number)
    for number in ENDING_SIGNALS:
        if signal.getsignal(number) != signal.SIG_IGN:
            signal.signal(number, ended)


def run_script(program, main, arguments):
    """main(arguments)'s exit status, every failure one line on standard
    error naming `program`: a bad file, an output that is closed, full or
    gone (exit 1); main itself returns 2 for a wrong call."""
    reopen_closed_standard_descriptors()
    end_on_signals(program)
    try:
        return main(arguments)
    except OutputError as error:
        message = str(error)
    except BrokenPipeError:
        message = "the reader of its output went away before the end"
    except MemoryError:
        message = "out of memory (ulimit -v?)"
    except FAILURES as error:
        message = "%s (%s)" % (error, type(error).__name__) if not isinstance(error, OSError) else str(error)
    try:
        devnull = os.open(os.devnull, os.O_WRONLY)
        os.dup2(devnull, 1)  # nothing more reaches a closed or broken output when the interpreter ends
        os.close(devnull)
        complain(program, message)
    except OSError:
        pass
    return exit_status.FAILURE
