# The two commands a newcomer needs: `make run` and `make test` (see README.md).
# Everything they need is installed here with apt-get when it is missing.

APT_PACKAGES := cmake ninja-build g++ pkg-config make \
	qt6-base-dev libgl-dev \
	libgtest-dev libgmock-dev libbenchmark-dev \
	libsndfile1-dev libasound2-dev \
	libpugixml-dev gpsbabel \
	fonts-liberation fontconfig procps \
	dpkg-dev desktop-file-utils

BUILD      := build/release
ASAN_BUILD := build/asan
PKG_BUILD  := build/package
# Our own builds fail on any warning; a packager's plain cmake build does not.
STRICT     := -DDRAVONA_WERROR=ON
JOBS       ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: all deps build build-asan test test-release test-asan run bench package clean

all: build

# Only asks apt when a package is really missing, so a warm machine pays nothing.
deps:
	@missing=$$(for p in $(APT_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "Installing:" $$missing; \
		apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi

$(BUILD)/build.ninja: | deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(STRICT)

$(ASAN_BUILD)/build.ninja: | deps
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DDRAVONA_SANITIZE=ON -DDRAVONA_BENCH=OFF $(STRICT)

build: deps $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

build-asan: deps $(ASAN_BUILD)/build.ninja
	cmake --build $(ASAN_BUILD) -j $(JOBS)

test-release: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

test-asan: build-asan
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
		UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
		ctest --output-on-failure -j $(JOBS) $(CTEST_ARGS)

test: test-release test-asan

# Registers the installation (keeps what is there) and starts the program on
# the bundled demo drive, played through a pseudo-terminal as a receiver would.
run: build
	$(BUILD)/dravona --register
	$(BUILD)/dravona --replay demo/demo-drive.nmea --scale 2

bench: build
	@for b in $(BUILD)/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true; done

# The Debian package, built as a packager would (Release, no tests), placed in
# the project folder: apt install ./dravona_*.deb
package: deps
	cmake -S . -B $(PKG_BUILD) -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
		-DDRAVONA_TESTS=OFF -DDRAVONA_BENCH=OFF
	cmake --build $(PKG_BUILD) -j $(JOBS)
	cd $(PKG_BUILD) && cpack -G DEB
	cp $(PKG_BUILD)/dravona_*.deb .

clean:
	rm -rf build
