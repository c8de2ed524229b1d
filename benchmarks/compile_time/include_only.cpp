// What including the header costs by itself.
#include <bounded_array>
