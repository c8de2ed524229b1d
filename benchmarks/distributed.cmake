# The distributed heat step against a hand-written MPI version (a program of
# its own, run under mpirun by distributed_run.sh), where MPI was found.
if(TARGET bounded_array::mpi)
  add_executable(distributed_step distributed_step.cpp distributed_step_library.cpp distributed_step_hand.cpp)
  target_link_libraries(distributed_step PRIVATE bounded_array::mpi)
  bounded_array_set_warnings(distributed_step)
endif()
