# make run  - install what is missing, build, start Tervan on the built program directory
# make test - install what is missing, build, run the fuzzers briefly, run every test through ctest
# make fuzz - build the fuzz targets (clang-14, ASan+UBSan) and run them FUZZ_SECONDS in all
# make sanitize - build everything under ASan+UBSan (clang-14) and run every test there
# make bench-peers - install the peers (xschem, lepton-eda), time netlisting against them, and more

BUILD ?= build
JOBS ?= $(shell nproc)
PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-base-dev-tools qt6-svg-dev libgl-dev \
            libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev ngspice \
            xvfb xauth poppler-utils clang-14 libclang-rt-14-dev llvm-14 \
            desktop-file-utils libxml2-utils man-db
# The sanitizer and fuzz builds: clang-14 with ASan and UBSan, in build trees
# of their own. FUZZ_SECONDS is the time of a fuzz run in all, shared by the
# targets; make test runs them for CI_FUZZ_SECONDS.
SANITIZE_BUILD ?= build-sanitize
FUZZ_SECONDS ?= 60
CI_FUZZ_SECONDS ?= 40
CLANG_CMAKE := -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
               -DTERVAN_SANITIZE=ON -DTERVAN_BENCH=OFF
PEER_PACKAGES := xschem lepton-eda xdotool

.PHONY: all deps configure build run test bench bench-peers clean format sanitize-configure fuzz-build fuzz sanitize \
        install package

PREFIX ?= /usr/local

all: build

deps:
	@missing=$$(for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	  done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:" $$missing; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	  else \
	    echo "Missing packages. Install them with:"; \
	    echo "  sudo apt-get install -y" $$missing; \
	    exit 1; \
	  fi; \
	fi

configure: deps
	@[ -f $(BUILD)/CMakeCache.txt ] || cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	$(BUILD)/bin/tervan --program-dir $(BUILD)/bin

test: build
	@$(MAKE) --no-print-directory fuzz FUZZ_SECONDS=$(CI_FUZZ_SECONDS)
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS) --timeout 600

sanitize-configure: deps
	@[ -f $(SANITIZE_BUILD)/CMakeCache.txt ] || cmake -S . -B $(SANITIZE_BUILD) $(CLANG_CMAKE)

fuzz-build: sanitize-configure
	cmake --build $(SANITIZE_BUILD) -j $(JOBS) --target fuzz

fuzz: fuzz-build
	fuzz/run-fuzzers $(SANITIZE_BUILD) $(FUZZ_SECONDS)

sanitize: sanitize-configure
	cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && QT_QPA_PLATFORM=offscreen \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  ctest --output-on-failure -j $(JOBS) --timeout 1800

bench: build
	@for b in $(BUILD)/bin/bench_*; do echo "== $$b"; $$b; done

install: build
	cmake --install $(BUILD) --prefix $(PREFIX)

# A Debian package of the build (build/tervan_VERSION_ARCH.deb).
package: build
	cd $(BUILD) && cpack -G DEB

# Writes its tables into docs/performance.md; takes about fifteen minutes.
bench-peers: build
	@$(MAKE) --no-print-directory deps PACKAGES="$(PEER_PACKAGES)"
	$(BUILD)/bin/bench-peers --write docs/performance.md

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
