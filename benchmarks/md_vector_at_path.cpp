// The std::vector peer of the stencil, checked by at().
#include "md_vector_grid.hpp"

namespace bench::md {

StencilPath vectorAtStencilPath() { return vectorStencilPath<true>("vector.at"); }

}  // namespace bench::md
