// MPI handles owned by value, and the MPI datatype of an element and of any
// view of this library: the elements a view covers, in the order of its
// indexes (the last dimension fastest, whatever the storage order), so
// that two views of the same extents in any two layouts exchange cell for
// cell. A row of a row-major grid becomes a contiguous type, a column a
// strided vector, and a block of rank 3 a vector of vectors of rows.
#ifndef BOUNDED_ARRAY_MPI_DETAIL_DATATYPES_HPP_
#define BOUNDED_ARRAY_MPI_DETAIL_DATATYPES_HPP_

#include <mpi.h>

#include <complex>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "failure.hpp"

namespace bounded_array::mpi::detail {

// True once MPI_Finalize has run: handles left to the end are then gone.
[[nodiscard]] inline bool finalized() noexcept {
  int done = 0;
  MPI_Finalized(&done);
  return done != 0;
}

// A committed derived datatype, freed with its owner; or a predefined one,
// which is never freed.
class Datatype {
 public:
  Datatype() noexcept = default;
  Datatype(MPI_Datatype type, bool owned) noexcept : type_(type), owned_(owned) {}
  Datatype(const Datatype&) = delete;
  Datatype& operator=(const Datatype&) = delete;
  Datatype(Datatype&& other) noexcept
      : type_(std::exchange(other.type_, MPI_DATATYPE_NULL)), owned_(std::exchange(other.owned_, false)) {}
  Datatype& operator=(Datatype&& other) noexcept {
    Datatype taken(std::move(other));
    std::swap(type_, taken.type_);
    std::swap(owned_, taken.owned_);
    return *this;
  }
  ~Datatype() {
    if (owned_ && !finalized()) {
      MPI_Type_free(&type_);
    }
  }

  [[nodiscard]] MPI_Datatype get() const noexcept { return type_; }

 private:
  MPI_Datatype type_ = MPI_DATATYPE_NULL;
  bool owned_ = false;
};

// A communicator, freed with its owner.
class Communicator {
 public:
  Communicator() noexcept = default;
  explicit Communicator(MPI_Comm communicator) noexcept : communicator_(communicator) {}
  Communicator(const Communicator&) = delete;
  Communicator& operator=(const Communicator&) = delete;
  Communicator(Communicator&& other) noexcept : communicator_(std::exchange(other.communicator_, MPI_COMM_NULL)) {}
  Communicator& operator=(Communicator&& other) noexcept {
    Communicator taken(std::move(other));
    std::swap(communicator_, taken.communicator_);
    return *this;
  }
  ~Communicator() {
    if (communicator_ != MPI_COMM_NULL && !finalized()) {
      MPI_Comm_free(&communicator_);
    }
  }

  [[nodiscard]] MPI_Comm get() const noexcept { return communicator_; }

 private:
  MPI_Comm communicator_ = MPI_COMM_NULL;
};

// The predefined datatype of T, or MPI_DATATYPE_NULL where there is none.
template <class T>
[[nodiscard]] MPI_Datatype predefinedDatatype() noexcept {
  using U = std::remove_cv_t<T>;
  if constexpr (std::is_same_v<U, double>) {
    return MPI_DOUBLE;
  } else if constexpr (std::is_same_v<U, float>) {
    return MPI_FLOAT;
  } else if constexpr (std::is_same_v<U, long double>) {
    return MPI_LONG_DOUBLE;
  } else if constexpr (std::is_same_v<U, int>) {
    return MPI_INT;
  } else if constexpr (std::is_same_v<U, unsigned>) {
    return MPI_UNSIGNED;
  } else if constexpr (std::is_same_v<U, long>) {
    return MPI_LONG;
  } else if constexpr (std::is_same_v<U, unsigned long>) {
    return MPI_UNSIGNED_LONG;
  } else if constexpr (std::is_same_v<U, long long>) {
    return MPI_LONG_LONG;
  } else if constexpr (std::is_same_v<U, unsigned long long>) {
    return MPI_UNSIGNED_LONG_LONG;
  } else if constexpr (std::is_same_v<U, short>) {
    return MPI_SHORT;
  } else if constexpr (std::is_same_v<U, unsigned short>) {
    return MPI_UNSIGNED_SHORT;
  } else if constexpr (std::is_same_v<U, char>) {
    return MPI_CHAR;
  } else if constexpr (std::is_same_v<U, signed char>) {
    return MPI_SIGNED_CHAR;
  } else if constexpr (std::is_same_v<U, unsigned char>) {
    return MPI_UNSIGNED_CHAR;
  } else if constexpr (std::is_same_v<U, bool>) {
    return MPI_CXX_BOOL;
  } else if constexpr (std::is_same_v<U, std::complex<float>>) {
    return MPI_CXX_FLOAT_COMPLEX;
  } else if constexpr (std::is_same_v<U, std::complex<double>>) {
    return MPI_CXX_DOUBLE_COMPLEX;
  } else {
    return MPI_DATATYPE_NULL;
  }
}

// The datatype of one T: its predefined one, or for another trivially
// copyable type, its bytes.
template <class T>
[[nodiscard]] Datatype elementDatatype() {
  static_assert(std::is_trivially_copyable_v<T>, "a distributed grid's elements are sent as they are in memory");
  if (const MPI_Datatype predefined = predefinedDatatype<T>(); predefined != MPI_DATATYPE_NULL) {
    return {predefined, false};
  }
  MPI_Datatype bytes = MPI_DATATYPE_NULL;
  check(MPI_Type_contiguous(static_cast<int>(sizeof(T)), MPI_BYTE, &bytes), "MPI_Type_contiguous");
  check(MPI_Type_commit(&bytes), "MPI_Type_commit");
  return {bytes, true};
}

// The datatype of the elements of `view` (an array or view of this
// library, not empty) relative to its first element, view.data(), each
// element of type `element`: one message of it is the elements in the
// order of their indexes.
template <class View>
[[nodiscard]] Datatype viewDatatype(const View& view, MPI_Datatype element) {
  using T = typename View::value_type;
  constexpr std::size_t rank = View::rank();
  MPI_Datatype type = element;
  for (std::size_t d = rank; d-- > 0;) {
    MPI_Datatype outer = MPI_DATATYPE_NULL;
    const auto count = static_cast<int>(view.extent(d));
    const std::ptrdiff_t stride = view.stride(d);
    if (d + 1 == rank && stride == 1) {
      check(MPI_Type_contiguous(count, type, &outer), "MPI_Type_contiguous");
    } else {
      const auto bytes = static_cast<MPI_Aint>(stride * static_cast<std::ptrdiff_t>(sizeof(T)));
      check(MPI_Type_create_hvector(count, 1, bytes, type, &outer), "MPI_Type_create_hvector");
    }
    if (type != element) {
      // The outer type keeps what it is made of.
      check(MPI_Type_free(&type), "MPI_Type_free");
    }
    type = outer;
  }
  check(MPI_Type_commit(&type), "MPI_Type_commit");
  return {type, true};
}

}  // namespace bounded_array::mpi::detail

#endif  // BOUNDED_ARRAY_MPI_DETAIL_DATATYPES_HPP_
