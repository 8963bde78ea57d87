! test_extra.f90 - type(mpsinp_extra) has the C struct's layout (its size
! and every member's offset, as layout.c gives them), and mpsinpx called
! from Fortran sizes and reads a mixed-integer file (the path from the
! command line: tests/tools/data/mip.mps) with its names and column kinds,
! in the routine's model and in the peers', and gives a reason for a
! failure; mpswrite writes what it read to a file that reads back the same.
program test_extra
    use, intrinsic :: iso_c_binding, only: c_int8_t, c_int32_t, c_int64_t, c_intptr_t, c_double, c_char, &
                                           c_loc, c_sizeof, c_ptr, c_null_char, c_null_ptr
    use mpsinp_f
    implicit none
    interface
        function mpsinp_extra_layout(out) bind(c, name='mpsinp_extra_layout') result(n)
            import :: c_int32_t, c_int64_t
            integer(c_int64_t), intent(out) :: out(*)
            integer(c_int32_t) :: n
        end function mpsinp_extra_layout
    end interface
    type(mpsinp_extra), target :: x
    integer(c_int64_t) :: c(65), f(61)
    integer(c_int32_t), parameter :: maxrows = 5, maxcols = 8, maxnz = 20
    integer(c_int64_t), parameter :: namecap = 400
    character(kind=c_char, len=mpsinp_textlen), target :: fname, message, blank
    character(kind=c_char, len=2 * mpsinp_textlen), target :: path
    character(kind=c_char, len=namecap), target :: names
    integer(c_int64_t), target :: rownames(maxrows + 1), colnames(maxcols + 1)
    integer(c_int8_t), target :: colkind(maxcols)
    integer(c_int32_t) :: nrows, ncols, nnz, nqcols, nqnz, status
    integer(c_int32_t) :: rowind(maxnz), colcount(maxcols), qcolcount(maxcols + 1)
    real(c_double) :: values(maxnz), rhs(maxrows), lower(maxcols + maxrows), upper(maxcols + maxrows)
    real(c_double) :: cost(maxcols)
    real(c_double), parameter :: inf = 1.0d30
    integer :: fails = 0, k

    ! The layout.
    call check(mpsinp_extra_layout(c) == 61, 'members counted in layout.c')
    f = [int(c_sizeof(x), c_int64_t), at(c_loc(x%size)), at(c_loc(x%task)), at(c_loc(x%names)), &
         at(c_loc(x%namecap)), at(c_loc(x%rownames)), at(c_loc(x%colnames)), at(c_loc(x%setnames)), &
         at(c_loc(x%namelen)), at(c_loc(x%colkind)), at(c_loc(x%objrhs)), at(c_loc(x%sense)), &
         at(c_loc(x%notes)), at(c_loc(x%line)), at(c_loc(x%warnline)), at(c_loc(x%maxrows)), &
         at(c_loc(x%maxcols)), at(c_loc(x%maxnz)), at(c_loc(x%freeform)), at(c_loc(x%namebytes)), &
         at(c_loc(x%format)), at(c_loc(x%formatread)), at(c_loc(x%path)), at(c_loc(x%model)), &
         at(c_loc(x%reserved33)), at(c_loc(x%noteline)), at(c_loc(x%notecount)), at(c_loc(x%reason)), &
         at(c_loc(x%maxqcrows)), at(c_loc(x%maxqcnz)), at(c_loc(x%nqcrows)), at(c_loc(x%nqcnz)), &
         at(c_loc(x%qcrow)), at(c_loc(x%qcstart)), at(c_loc(x%qcrowind)), at(c_loc(x%qccolind)), &
         at(c_loc(x%qcvalue)), at(c_loc(x%maxsos)), at(c_loc(x%maxsosnz)), at(c_loc(x%nsos)), &
         at(c_loc(x%nsosnz)), at(c_loc(x%sostype)), at(c_loc(x%sospriority)), &
         at(c_loc(x%sosstart)), at(c_loc(x%sosmember)), at(c_loc(x%sosweight)), &
         at(c_loc(x%sosnames)), at(c_loc(x%maxcones)), at(c_loc(x%maxconenz)), at(c_loc(x%ncones)), &
         at(c_loc(x%nconenz)), at(c_loc(x%conetype)), at(c_loc(x%coneparam)), &
         at(c_loc(x%conestart)), at(c_loc(x%conemember)), at(c_loc(x%conenames)), &
         at(c_loc(x%maxind)), at(c_loc(x%nind)), at(c_loc(x%indrow)), at(c_loc(x%indcol)), &
         at(c_loc(x%indvalue))]
    do k = 1, size(f)
        if (f(k) /= c(k)) print '(a, i0, a, i0, a, i0)', 'value ', k, ': Fortran ', f(k), ', C ', c(k)
    end do
    call check(all(f == c(1:61)), 'size and offsets of type(mpsinp_extra)')

    if (command_argument_count() /= 1) stop 2
    call get_command_argument(1, fname)

    ! The sizing task: capacities and the names' room; the arrays left alone.
    message = ' '
    x%size = int(c_sizeof(x), c_int32_t)
    x%task = mpsinp_size
    nrows = -7
    call mpsinpx(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message), x)
    call check(status == 0 .and. nrows == -7, 'sizing: status 0, the counters left alone')
    call check(x%maxrows == 2 .and. x%maxcols == 6 .and. x%freeform == 0, 'sizing: capacities')
    call check(x%namebytes > 0 .and. x%namebytes <= namecap, 'sizing: the names'' room')

    ! The read, with names and kinds.
    x%task = mpsinp_read
    x%names = c_loc(names)
    x%namecap = namecap
    x%rownames = c_loc(rownames)
    x%colnames = c_loc(colnames)
    x%colkind = c_loc(colkind)
    call mpsinpx(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message), x)
    call check(status == 0 .and. nrows == 2 .and. ncols == 6, 'read: status and counts')
    call check(x%namelen == x%namebytes, 'read: the names take the room sized')
    call check(names(rownames(1) + 1:rownames(2)) == 'LIM1' .and. names(rownames(2) + 1:rownames(3)) == 'LIM2', &
               'row names')
    call check(names(colnames(2) + 1:colnames(3)) == 'MARKER' .and. names(colnames(4) + 1:colnames(5)) == 'Y2', &
               'column names, a marker column''s from field 2')
    call check(names(x%setnames(1) + 1:x%setnames(2)) == 'MIPX' .and. &
               names(x%setnames(2) + 1:x%setnames(3)) == 'PROFIT', 'problem and objective names')
    call check(all(colkind(1:6) == int([0, 2, 1, 5, 2, 13], c_int8_t)), 'column kinds')
    call check(x%sense == 1 .and. x%objrhs == -2.5d0 .and. x%notes == mpsinp_note_objrhs, 'sense, RHS, notes')

    ! The reading written by mpswrite (before the extra's path is tried
    ! below, which leaves the reading of a missing file in x).
    call writeback()

    ! The path in the extra, NUL-terminated, in place of a blank fname.
    path = trim(fname) // c_null_char
    x%path = c_loc(path)
    blank = ' '
    nrows = -7
    call mpsinpx(text_of(blank), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message), x)
    call check(status == 0 .and. nrows == 2 .and. ncols == 6, 'the extra''s path: status and counts')
    path = trim(fname) // '.absent' // c_null_char
    call mpsinpx(text_of(blank), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message), x)
    call check(status == -1 .and. message(1:15) == 'File not found:', 'the extra''s path: a missing file')
    x%path = c_null_ptr
    ! The peers' model, made by the library: no marker column; Y1, integer
    ! without a bound, and Z, BV, in [0, 1].
    x%model = mpsinp_model_peers
    call mpsinpx(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message), x)
    call check(status == 0 .and. nrows == 2 .and. ncols == 4, 'peers: status and counts')
    call check(all(iand(int(colkind(1:4)), mpsinp_kind_marker) == 0), 'peers: no marker column')
    call check(names(colnames(2) + 1:colnames(3)) == 'Y1', 'peers: the columns'' names')
    call check(all(upper(1:4) == [inf, 1d0, 4d0, 1d0]), 'peers: bounds')
    call check(x%notes == mpsinp_note_objrhs .and. x%notecount(5) == 1 .and. x%noteline(5) == 17, &
               'peers: the objective RHS note, its line and count')
    call check(x%reason(1) == c_null_char, 'peers: no reason after a success')

    ! A failure: the reason beside the message.
    message = ' '
    fname = 'no/such/folder/file.mps'
    call mpsinpx(text_of(fname), nrows, ncols, nnz, nqcols, nqnz, rowind, values, rhs, lower, upper, &
                 colcount, qcolcount, inf, maxrows, maxcols, maxnz, cost, status, text_of(message), x)
    call check(status == -1 .and. x%reason(1) /= c_null_char .and. any(x%reason == c_null_char), &
               'a failure: a reason, NUL-terminated')

    if (fails > 0) stop 1
    print '(a)', 'ok'

contains

    ! mpswrite from Fortran: the reading above written to a file in the
    ! working folder, read again: the same arrays, names and kinds.
    subroutine writeback()
        character(kind=c_char, len=mpsinp_textlen), target :: out, msg2
        type(mpsinp_extra), target :: y
        character(kind=c_char, len=namecap), target :: names2
        integer(c_int64_t), target :: rownames2(maxrows + 1), colnames2(maxcols + 1)
        integer(c_int8_t), target :: colkind2(maxcols)
        integer(c_int32_t) :: n2, c2, z2, qc2, q2, st
        integer(c_int32_t) :: rowind2(maxnz), colcount2(maxcols), qcolcount2(maxcols + 1)
        real(c_double) :: values2(maxnz), rhs2(maxrows), lower2(maxcols + maxrows), upper2(maxcols + maxrows)
        real(c_double) :: cost2(maxcols)
        out = 'fortran_written.mps'
        msg2 = ' '
        call mpswrite(text_of(out), nrows, ncols, nnz, nqnz, rowind, values, rhs, lower, upper, colcount, &
                      qcolcount, inf, cost, mpsinp_auto, st, text_of(msg2), x)
        call check(st == 0 .and. msg2 == ' ', 'mpswrite: status 0, message blank')
        y%size = int(c_sizeof(y), c_int32_t)
        y%task = mpsinp_read
        y%format = mpsinp_auto
        y%names = c_loc(names2)
        y%namecap = namecap
        y%rownames = c_loc(rownames2)
        y%colnames = c_loc(colnames2)
        y%colkind = c_loc(colkind2)
        call mpsinpx(text_of(out), n2, c2, z2, qc2, q2, rowind2, values2, rhs2, lower2, upper2, colcount2, &
                     qcolcount2, inf, maxrows, maxcols, maxnz, cost2, st, text_of(msg2), y)
        call check(st == 0 .and. n2 == nrows .and. c2 == ncols .and. z2 == nnz, 'written file: counts')
        call check(all(rowind2(1:nnz) == rowind(1:nnz)) .and. all(values2(1:nnz) == values(1:nnz)) .and. &
                   all(cost2(1:ncols) == cost(1:ncols)) .and. all(lower2(1:ncols + nrows) == lower(1:ncols + nrows)) &
                   .and. all(upper2(1:ncols + nrows) == upper(1:ncols + nrows)), 'written file: arrays')
        call check(all(colkind2(1:ncols) == colkind(1:ncols)), 'written file: kinds')
        call check(names2(1:y%namelen) == names(1:x%namelen) .and. y%objrhs == x%objrhs, 'written file: names')
    end subroutine writeback

    ! The offset of a member of x.
    integer(c_int64_t) function at(p)
        type(c_ptr), intent(in) :: p
        at = int(transfer(p, 0_c_intptr_t) - transfer(c_loc(x), 0_c_intptr_t), c_int64_t)
    end function at

    subroutine check(ok, what)
        logical, intent(in) :: ok
        character(len=*), intent(in) :: what
        if (.not. ok) then
            print '(2a)', 'FAILED: ', what
            fails = fails + 1
        end if
    end subroutine check

end program test_extra
