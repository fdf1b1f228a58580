! A Fortran program built against an installed ovrin. The numeric routines
! are called as ordinary external procedures: gfortran passes every argument
! by address, appends the underscore to their names, and passes the length
! of a CHARACTER argument as a hidden value after all the others. Names are
! blank-padded to their declared length; only their leading characters are
! compared, so the padding does no harm.
!
!   gfortran consumer.f90 $(pkg-config --libs ovrin) -o consumer
!
! The message of a failing call is read from the embedded host through its
! C interface. Exits with status 1 when a result is not the expected one.
program consumer
  use, intrinsic :: iso_c_binding, only: c_int, c_char, c_size_t
  implicit none

  interface
    function ovrin_host_copy_message(i, buffer, size) bind(C) result(length)
      import :: c_int, c_char, c_size_t
      integer(c_int), value :: i
      character(kind=c_char) :: buffer(*)
      integer(c_size_t), value :: size
      integer(c_int) :: length
    end function ovrin_host_copy_message
    function ovrin_host_message_count() bind(C) result(count)
      import :: c_int
      integer(c_int) :: count
    end function ovrin_host_message_count
    subroutine ovrin_host_clear_messages() bind(C)
    end subroutine ovrin_host_clear_messages
  end interface

  external :: trimf, mfeval, ctnorm

  double precision :: x(5), y(5), p(4), grades(2, 3), t(2)
  character(len=16) :: mfname
  character(len=8) :: tname
  integer :: ierr, failures

  failures = 0
  x = [0.0d0, 0.5d0, 1.0d0, 1.5d0, 2.0d0]

  ! trimf [0 1 2] on five points, as a 5 x 1 matrix.
  p = [0.0d0, 1.0d0, 2.0d0, 0.0d0]
  y = -1.0d0
  call trimf(x, 5, 1, p, y, ierr)
  call check_int('trimf ierr', ierr, 0)
  call check_near('trimf', y, [0.0d0, 0.5d0, 1.0d0, 0.5d0, 0.0d0])

  ! mfeval by a name declared longer than the type name: 'gaussmf' blank-
  ! padded to 16 characters, with the hidden length 16 passed along.
  mfname = 'gaussmf'
  p = [0.0d0, 1.0d0, 0.0d0, 0.0d0]
  call mfeval(mfname, x, 5, 1, p, 2, y, ierr)
  call check_int('mfeval gaussmf ierr', ierr, 0)
  call check_near('mfeval gaussmf', y(3:3), [exp(-1.0d0)])

  ! The same dispatch refuses a wrong parameter count, with its message.
  mfname = 'trimf'
  call mfeval(mfname, x, 5, 1, p, 4, y, ierr)
  call check_int('mfeval trimf with 4 parameters ierr', ierr, 1)
  call check_message('mfeval trimf with 4 parameters', &
                     'trimf need 3 parameters in a row vector.')

  ! ctnorm folds the columns of a 2 x 3 matrix of grades into 2 values.
  grades = reshape([0.2d0, 0.3d0, 0.5d0, 1.0d0, 0.9d0, 0.6d0], [2, 3])
  tname = 'min'
  call ctnorm(tname, grades, 2, 3, p, 0, t, ierr)
  call check_int('ctnorm min ierr', ierr, 0)
  call check_near('ctnorm min', t, [0.2d0, 0.3d0])
  tname = 'aprod'
  call ctnorm(tname, grades, 2, 3, p, 0, t, ierr)
  call check_near('ctnorm aprod', t, [0.2d0 * 0.5d0 * 0.9d0, 0.3d0 * 1.0d0 * 0.6d0])

  if (failures /= 0) then
    stop 1
  end if
  print '(a)', 'Fortran consumer: all results as expected'

contains

  subroutine check_int(what, got, want)
    character(len=*), intent(in) :: what
    integer, intent(in) :: got, want
    if (got /= want) then
      print '(a, a, i0, a, i0)', what, ': got ', got, ', expected ', want
      failures = failures + 1
    end if
  end subroutine check_int

  subroutine check_near(what, got, want)
    character(len=*), intent(in) :: what
    double precision, intent(in) :: got(:), want(:)
    integer :: k
    do k = 1, size(want)
      if (.not. abs(got(k) - want(k)) <= 1.0d-12) then
        print '(a, a, i0, a, es24.16, a, es24.16)', what, ' element ', k, ': got ', &
              got(k), ', expected ', want(k)
        failures = failures + 1
      end if
    end do
  end subroutine check_near

  ! The one message the last failing call raised; clears the log.
  subroutine check_message(what, want)
    character(len=*), intent(in) :: what, want
    character(len=200) :: text
    integer :: length
    if (ovrin_host_message_count() /= 1) then
      print '(a, a, i0)', what, ': messages raised: ', ovrin_host_message_count()
      failures = failures + 1
    end if
    length = ovrin_host_copy_message(0_c_int, text, int(len(text), c_size_t))
    if (length /= len(want)) then
      print '(a, a, i0)', what, ': message length ', length
      failures = failures + 1
    else if (text(1:length) /= want) then
      print '(a, a, a)', what, ': message ', text(1:length)
      failures = failures + 1
    end if
    call ovrin_host_clear_messages()
  end subroutine check_message

end program consumer
