// The baseline: a vector made and indexed, with nothing but <vector>.
#include <vector>

int main() {
  std::vector<double> cells(24);
  cells[1] = 2.0;
  return static_cast<int>(cells[1] + cells[23]);
}
