// Running test code in a child process that has given up a right: the right
// to write files whatever their mode (root), or the right to write a
// directory at all (a read-only mount). The child reports back a text, which
// the test compares in the parent.
#pragma once

#include <functional>
#include <string>

namespace kw::test {

enum class ChildSetup {
  kAsIs,  // the child keeps every right the test has
  // Root may write any file whatever its mode, so as root the child becomes
  // the user "nobody" (uid and gid 65534, no supplementary groups); any other
  // user keeps its own identity. Either way a file of mode 0444 is then one
  // the child may not write, and one of mode 0200 one it may not read. The
  // directory must be searchable by others (mode 0755).
  kWithoutRoot,
  // The directory is bound read-only onto itself in a mount namespace of the
  // child's own (a user namespace too when not root), so that writing under
  // it fails with EROFS whatever the user.
  kReadOnlyMount,
};

struct ChildRun {
  bool ran = false;     // the child set itself up and ran the code
  std::string output;   // the code's text, or why the child could not run it
};

// Forks, sets the child up as `setup` says for `dir`, runs `body` there and
// returns its text. A child killed by a signal is reported as such in
// `output` with `ran` true.
ChildRun RunInChild(ChildSetup setup, const std::string& dir, const std::function<std::string()>& body);

}  // namespace kw::test
