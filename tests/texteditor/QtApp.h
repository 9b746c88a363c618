#pragma once

namespace tervan::test {

// Makes sure one QApplication exists for widget tests (offscreen platform).
void EnsureApplication();

} // namespace tervan::test
