! The kernels as a Fortran program writes them: explicit-shape arrays with
! the kernels' lower bounds, the first index the fastest. Compiled twice,
! with and without -fcheck=bounds; the build names each routine through
! the preprocessor (STENCIL5, HEAT7, MATPROD), so that both builds link into
! one program. The caller passes C's row-major grids, so Fortran's (i, j)
! is C's (j, i): the same elements in memory, the stencils being symmetric.

subroutine STENCIL5(n, r, u, next) bind(C)
  use, intrinsic :: iso_c_binding, only: c_int, c_double
  implicit none
  integer(c_int), value :: n
  real(c_double), value :: r
  real(c_double), intent(in) :: u(-1:n, -1:n)
  real(c_double), intent(inout) :: next(-1:n, -1:n)
  integer :: i, j
  do j = 0, n - 1
    do i = 0, n - 1
      next(i, j) = u(i, j) + r * (u(i, j - 1) + u(i, j + 1) + u(i - 1, j) + u(i + 1, j) - 4.0_c_double * u(i, j))
    end do
  end do
end subroutine

subroutine HEAT7(n, r, u, next) bind(C)
  use, intrinsic :: iso_c_binding, only: c_int, c_double
  implicit none
  integer(c_int), value :: n
  real(c_double), value :: r
  real(c_double), intent(in) :: u(-1:n, -1:n, -1:n)
  real(c_double), intent(inout) :: next(-1:n, -1:n, -1:n)
  integer :: i, j, k
  do k = 0, n - 1
    do j = 0, n - 1
      do i = 0, n - 1
        next(i, j, k) = u(i, j, k) + r * (u(i, j, k - 1) + u(i, j, k + 1) + u(i, j - 1, k) + u(i, j + 1, k) &
                                          + u(i - 1, j, k) + u(i + 1, j, k) - 6.0_c_double * u(i, j, k))
      end do
    end do
  end do
end subroutine

subroutine MATPROD(n, a, b, c) bind(C)
  use, intrinsic :: iso_c_binding, only: c_int, c_double
  implicit none
  integer(c_int), value :: n
  real(c_double), intent(in) :: a(n, n), b(n, n)
  real(c_double), intent(inout) :: c(n, n)
  integer :: i, j, k
  do j = 1, n
    do i = 1, n
      c(i, j) = 0.0_c_double
    end do
  end do
  do j = 1, n
    do k = 1, n
      do i = 1, n
        c(i, j) = c(i, j) + a(i, k) * b(k, j)
      end do
    end do
  end do
end subroutine
