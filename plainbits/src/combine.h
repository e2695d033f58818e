#pragma once
// alpha and beta as the contract applies them to an element c of the result
// and its sum s, each product and sum one rounded operation.
namespace plainbits {

// c = fl(alpha * s) + fl(beta * c), or fl(alpha * s) where beta = 0 (c unread).
inline double combined(double alpha, double s, double beta, double c) {
  const double scaled = alpha * s;
  if (beta == 0.0) return scaled;
  const double kept = beta * c;
  return scaled + kept;
}

// Where there are no products: c = fl(beta * c), or +0.0 where beta = 0.
inline double without_products(double beta, double c) {
  if (beta == 0.0) return 0.0;
  return beta * c;
}

}  // namespace plainbits
