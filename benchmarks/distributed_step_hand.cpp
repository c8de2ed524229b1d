// The distributed heat step as it is written by hand: a flat vector per
// process with its ring, offsets computed from local indexes, and the halo
// exchange with MPI datatypes for the faces that are not contiguous.
#include <mpi.h>

#include <array>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "distributed_step.hpp"

namespace {

// An int as an offset; -1 becomes the value that wraps round to 0 when 1 is added.
std::size_t wide(int value) { return static_cast<std::size_t>(value); }

// The first cell and the count of `cells` cells that coordinate `at` of
// `count` blocks owns, the first blocks one larger.
std::pair<int, int> blockOf(int cells, int count, int at) {
  // Every block gets the whole-number share and the first `extra` blocks one cell more. With 10
  // cells over 3 blocks, base is 3 and extra is 1, giving (0, 4), (4, 3) and (7, 3). With fewer
  // cells than blocks, the later ones own none.
  const int base = cells / count;
  const int extra = cells % count;
  return {(at * base) + (at < extra ? at : extra), base + (at < extra ? 1 : 0)};
}

// The step in two dimensions. The constructor fixes this process's block and its neighbours; each
// step then refreshes the ring of u_, writes the new values into next_ and swaps the two, so u_
// holds the current state between calls.
class HandStep2 final : public DistributedStep {
 public:
  explicit HandStep2(int cells) {
    int size = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    // Zeros leave both entries for MPI_Dims_create to choose; 6 processes become 3 by 2.
    std::array<int, 2> dims{};
    MPI_Dims_create(size, 2, dims.data());
    // No dimension wraps round, so a block at the edge of the grid has MPI_PROC_NULL as its
    // neighbour there.
    const std::array<int, 2> periods{};
    MPI_Cart_create(MPI_COMM_WORLD, 2, dims.data(), periods.data(), 0, &comm_);
    int rank = 0;
    MPI_Comm_rank(comm_, &rank);
    std::array<int, 2> coords{};
    MPI_Cart_coords(comm_, rank, 2, coords.data());
    std::tie(i0_, nx_) = blockOf(cells, dims[0], coords[0]);
    std::tie(j0_, ny_) = blockOf(cells, dims[1], coords[1]);
    // The source of a shift by +1 is the block at the lower coordinate, the destination the one at
    // the higher, hence north before south and west before east.
    MPI_Cart_shift(comm_, 0, 1, &north_, &south_);
    MPI_Cart_shift(comm_, 1, 1, &west_, &east_);
    // A column's cells lie one padded row apart: with nx_ = 3 and ny_ = 4, the type takes 3
    // doubles, 6 apart.
    MPI_Type_vector(nx_, 1, ny_ + 2, MPI_DOUBLE, &column_);
    MPI_Type_commit(&column_);
    u_.resize((wide(nx_) + 2) * (wide(ny_) + 2));
    // The loops take in the ring. Along the grid's outer edges no message ever overwrites it, so
    // what is stored here stays as the fixed boundary.
    for (int i = -1; i <= nx_; ++i) {
      for (int j = -1; j <= ny_; ++j) {
        u_[at(i, j)] = startValue(i0_ + i, j0_ + j, 0);
      }
    }
    // Both buffers need the boundary values, since after the first swap next_ is the one being
    // read.
    next_ = u_;
  }
  HandStep2(const HandStep2&) = delete;
  HandStep2& operator=(const HandStep2&) = delete;
  HandStep2(HandStep2&&) = delete;
  HandStep2& operator=(HandStep2&&) = delete;
  // Both handles have to be released before MPI_Finalize, so the object must not outlive MPI.
  ~HandStep2() override {
    MPI_Type_free(&column_);
    MPI_Comm_free(&comm_);
  }

  void steps(int count) override {
    // With this factor a cell keeps 1 - 4 * 0.2 = 0.2 of its own value and takes 0.2 of each
    // neighbour's.
    const double r = 0.2;
    for (int s = 0; s < count; ++s) {
      exchange();
      const int stride = ny_ + 2;
      // Fetched anew in each step, because the swap below exchanges the buffers behind these
      // pointers.
      const double* u = u_.data();
      double* next = next_.data();
      for (int i = 0; i < nx_; ++i) {
        for (int j = 0; j < ny_; ++j) {
          const std::size_t c = at(i, j);
          next[c] = u[c] + r * (u[c - static_cast<std::size_t>(stride)] + u[c + static_cast<std::size_t>(stride)] +
                                u[c - 1] + u[c + 1] - 4.0 * u[c]);
        }
      }
      u_.swap(next_);
    }
  }

  void exchanges(int count) override {
    for (int s = 0; s < count; ++s) {
      exchange();
    }
  }

  // Leaves out the ring, whose inner parts repeat cells that other processes own. The reduction is
  // collective, so every process has to call this.
  [[nodiscard]] double checksum() const override {
    double sum = 0.0;
    for (int i = 0; i < nx_; ++i) {
      for (int j = 0; j < ny_; ++j) {
        sum += u_[at(i, j)];
      }
    }
    double total = 0.0;
    MPI_Allreduce(&sum, &total, 1, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD);
    return total;
  }

 private:
  // Takes -1 up to nx_ or ny_. With ny_ = 4 a row is 6 wide: at(0, 0) is 7, and at(0, -1) is 6
  // because the wrapped -1 comes back to 0.
  [[nodiscard]] std::size_t at(int i, int j) const { return ((wide(i) + 1) * (wide(ny_) + 2)) + wide(j) + 1; }

  // Fills the four sides of u_'s ring. The tag names the direction of travel: 0 south, 1 north, 2
  // east, 3 west, so a receive from the north matches what that neighbour sends south. Corners are
  // not sent, as the update reads no diagonal neighbour. Transfers with MPI_PROC_NULL complete
  // without touching the buffer.
  void exchange() {
    double* u = u_.data();
    std::array<MPI_Request, 8> requests{};
    MPI_Irecv(u + at(-1, 0), ny_, MPI_DOUBLE, north_, 0, comm_, requests.data());
    MPI_Irecv(u + at(nx_, 0), ny_, MPI_DOUBLE, south_, 1, comm_, &requests[1]);
    MPI_Irecv(u + at(0, -1), 1, column_, west_, 2, comm_, &requests[2]);
    MPI_Irecv(u + at(0, ny_), 1, column_, east_, 3, comm_, &requests[3]);
    MPI_Isend(u + at(0, 0), ny_, MPI_DOUBLE, north_, 1, comm_, &requests[4]);
    MPI_Isend(u + at(nx_ - 1, 0), ny_, MPI_DOUBLE, south_, 0, comm_, &requests[5]);
    MPI_Isend(u + at(0, 0), 1, column_, west_, 3, comm_, &requests[6]);
    MPI_Isend(u + at(0, ny_ - 1), 1, column_, east_, 2, comm_, &requests[7]);
    // The ring may not be read, nor the sent cells changed, before all eight requests are
    // complete.
    MPI_Waitall(8, requests.data(), MPI_STATUSES_IGNORE);
  }

  MPI_Comm comm_ = MPI_COMM_NULL;
  MPI_Datatype column_ = MPI_DATATYPE_NULL;
  int north_ = MPI_PROC_NULL, south_ = MPI_PROC_NULL, west_ = MPI_PROC_NULL, east_ = MPI_PROC_NULL;
  int i0_ = 0, j0_ = 0, nx_ = 0, ny_ = 0;
  std::vector<double> u_, next_;
};

// The step in three dimensions, on the same plan as HandStep2, but with neighbours, extents and
// face types held in arrays by dimension so that one loop can handle all three.
class HandStep3 final : public DistributedStep {
 public:
  explicit HandStep3(int cells) {
    int size = 0;
    MPI_Comm_size(MPI_COMM_WORLD, &size);
    std::array<int, 3> dims{};
    MPI_Dims_create(size, 3, dims.data());
    const std::array<int, 3> periods{};
    MPI_Cart_create(MPI_COMM_WORLD, 3, dims.data(), periods.data(), 0, &comm_);
    int rank = 0;
    MPI_Comm_rank(comm_, &rank);
    std::array<int, 3> coords{};
    MPI_Cart_coords(comm_, rank, 3, coords.data());
    for (std::size_t d = 0; d < 3; ++d) {
      std::tie(first_[d], n_[d]) = blockOf(cells, dims[d], coords[d]);
      MPI_Cart_shift(comm_, static_cast<int>(d), 1, &lowerNeighbour_[d], &upperNeighbour_[d]);
    }
    // Each face, one cell thick, as a subarray of the local cells and ring.
    const std::array<int, 3> sizes{n_[0] + 2, n_[1] + 2, n_[2] + 2};
    for (std::size_t d = 0; d < 3; ++d) {
      // Only the owned extent is taken in the other two dimensions, so the ring's edges and
      // corners stay out. For n_ = {4, 5, 6} and d = 1, the face is 4 by 1 by 6 cells within 6 by
      // 7 by 8.
      std::array<int, 3> subsizes = n_;
      subsizes[d] = 1;
      // Starting at the origin lets one type serve both sides, sent or received: the pointer given
      // to MPI decides where the face lies.
      const std::array<int, 3> starts{0, 0, 0};
      MPI_Type_create_subarray(3, sizes.data(), subsizes.data(), starts.data(), MPI_ORDER_C, MPI_DOUBLE, &face_[d]);
      MPI_Type_commit(&face_[d]);
    }
    u_.resize(wide(sizes[0]) * wide(sizes[1]) * wide(sizes[2]));
    for (int i = -1; i <= n_[0]; ++i) {
      for (int j = -1; j <= n_[1]; ++j) {
        for (int k = -1; k <= n_[2]; ++k) {
          u_[at(i, j, k)] = startValue(first_[0] + i, first_[1] + j, first_[2] + k);
        }
      }
    }
    next_ = u_;
  }
  HandStep3(const HandStep3&) = delete;
  HandStep3& operator=(const HandStep3&) = delete;
  HandStep3(HandStep3&&) = delete;
  HandStep3& operator=(HandStep3&&) = delete;
  ~HandStep3() override {
    for (MPI_Datatype& face : face_) {
      MPI_Type_free(&face);
    }
    MPI_Comm_free(&comm_);
  }

  void steps(int count) override {
    const double r = 0.1;
    // Distances between neighbours along the first and second dimensions: for n_ = {4, 5, 6} a row
    // is 8 and a plane 7 * 8 = 56.
    const std::size_t plane = (wide(n_[1]) + 2) * (wide(n_[2]) + 2);
    const std::size_t row = wide(n_[2]) + 2;
    for (int s = 0; s < count; ++s) {
      exchange();
      const double* u = u_.data();
      double* next = next_.data();
      for (int i = 0; i < n_[0]; ++i) {
        for (int j = 0; j < n_[1]; ++j) {
          for (int k = 0; k < n_[2]; ++k) {
            const std::size_t c = at(i, j, k);
            next[c] =
                u[c] + r * (u[c - plane] + u[c + plane] + u[c - row] + u[c + row] + u[c - 1] + u[c + 1] - 6.0 * u[c]);
          }
        }
      }
      u_.swap(next_);
    }
  }

  void exchanges(int count) override {
    for (int s = 0; s < count; ++s) {
      exchange();
    }
  }

  [[nodiscard]] double checksum() const override {
    double sum = 0.0;
    for (int i = 0; i < n_[0]; ++i) {
      for (int j = 0; j < n_[1]; ++j) {
        for (int k = 0; k < n_[2]; ++k) {
          sum += u_[at(i, j, k)];
        }
      }
    }
    double total = 0.0;
    MPI_Allreduce(&sum, &total, 1, MPI_DOUBLE, MPI_SUM, MPI_COMM_WORLD);
    return total;
  }

 private:
  [[nodiscard]] std::size_t at(int i, int j, int k) const {
    return ((((wide(i) + 1) * (wide(n_[1]) + 2)) + wide(j) + 1) * (wide(n_[2]) + 2)) + wide(k) + 1;
  }

  // Messages to the upper neighbour along d are tagged (d, 0), to the lower (d, 1).
  static int tag(std::size_t d, int towardsLower) { return static_cast<int>(2 * d) + towardsLower; }

  // Posts two receives and two sends per dimension, 12 in all, and waits once at the end. The
  // dimensions can be in flight together because no face includes ring cells that another
  // dimension fills.
  void exchange() {
    double* u = u_.data();
    std::array<MPI_Request, 12> requests{};
    std::size_t r = 0;
    for (std::size_t d = 0; d < 3; ++d) {
      std::array<int, 3> ringLow{0, 0, 0};
      std::array<int, 3> ringHigh{0, 0, 0};
      std::array<int, 3> edgeHigh{0, 0, 0};
      // Only entry d leaves 0, so each triple names the first cell of a face; for d = 1, ringLow
      // is (0, -1, 0).
      ringLow[d] = -1;
      ringHigh[d] = n_[d];
      edgeHigh[d] = n_[d] - 1;
      MPI_Irecv(u + at(ringLow[0], ringLow[1], ringLow[2]), 1, face_[d], lowerNeighbour_[d], tag(d, 0), comm_,
                &requests[r++]);
      MPI_Irecv(u + at(ringHigh[0], ringHigh[1], ringHigh[2]), 1, face_[d], upperNeighbour_[d], tag(d, 1), comm_,
                &requests[r++]);
      MPI_Isend(u + at(0, 0, 0), 1, face_[d], lowerNeighbour_[d], tag(d, 1), comm_, &requests[r++]);
      MPI_Isend(u + at(edgeHigh[0], edgeHigh[1], edgeHigh[2]), 1, face_[d], upperNeighbour_[d], tag(d, 0), comm_,
                &requests[r++]);
    }
    MPI_Waitall(static_cast<int>(r), requests.data(), MPI_STATUSES_IGNORE);
  }

  MPI_Comm comm_ = MPI_COMM_NULL;
  std::array<MPI_Datatype, 3> face_{};
  // first_ is the global index of the first owned cell and n_ the number owned, both by dimension.
  std::array<int, 3> lowerNeighbour_{}, upperNeighbour_{}, first_{}, n_{};
  std::vector<double> u_, next_;
};

}  // namespace

// `rank` counts dimensions, and anything but 2 gives three. Creating the communicator is
// collective, so every process must make the same call.
std::unique_ptr<DistributedStep> makeHandStep(int rank, int cells) {
  if (rank == 2) {
    return std::make_unique<HandStep2>(cells);
  }
  return std::make_unique<HandStep3>(cells);
}
