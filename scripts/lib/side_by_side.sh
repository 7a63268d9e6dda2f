# Sourced by the scripts that run several commands side by side (fuzz.sh, and the Windows cases'
# native runs and wine64 plays): one background job per processor at a time. Run from the source
# tree's root.
#
#   . scripts/lib/side_by_side.sh
#   wait_for_a_processor   returns once fewer of the calling shell's background jobs run than
#                          there are processors. A job that failed is not this function's
#                          failure: each job leaves its own result, which its caller checks.
wait_for_a_processor() {
  while [ "$(jobs -pr | wc -l)" -ge "$(nproc)" ]; do wait -n || true; done
}
