// The std::vector peer of the stencil, unchecked ([]).
#include "md_vector_grid.hpp"

namespace bench::md {

StencilPath vectorStencilPath() { return vectorStencilPath<false>("vector[]"); }

}  // namespace bench::md
