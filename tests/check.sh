# Sourced by the shell tests: a scratch folder removed at the end, and check(),
# which counts and tells each expectation; finish reports and gives the status.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
passes=0
check() { # description, expected, actual
  if [[ "$2" == "$3" ]]; then echo "ok: $1"; passes=$((passes + 1)); else echo "FAIL: $1: expected '$2', got '$3'"; failures=$((failures + 1)); fi
}
finish() {
  echo "$passes passed, $failures failed"
  ((failures == 0))
}
