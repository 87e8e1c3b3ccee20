# The two commands that matter: `make play` and `make test`.
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
ARGS ?=
# `make install PREFIX=~/.local` or `make install PREFIX=/usr DESTDIR=/tmp/stage`.
PREFIX ?= /usr/local
DESTDIR ?=

# The parental gate's odds: OPENINGS openings of every child's tapping habit (and a grown-up), each
# habit in a process of its own (see README, The parental gate).
OPENINGS ?= 100000
GATE_HABITS = random smallest largest first-button same-place fastest anywhere grown-up

.PHONY: play test tidy bench build debug install deb content content-sheet scenes setup setup-test format format-check clean soak gate-odds mutants

# `make play` needs only the build's packages; tests, benchmarks and content ask for theirs.
setup:
	@scripts/setup

setup-test:
	@scripts/setup --test

build: setup
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/release/quibo-abc $(ARGS)

# clang-tidy runs on the sources the change touches (scripts/tidy says what that is), before the
# build; the build compiles the benchmarks too, which only `make bench` runs.
test: setup-test format-check
	@cmake --preset sanitize >/dev/null
	@JOBS=$(JOBS) scripts/tidy
	@cmake --build --preset sanitize -j $(JOBS)
	ctest --preset sanitize -j $(JOBS)

# clang-tidy over every source of engine/, game/ and app/ (minutes: see scripts/tidy).
tidy: setup-test
	@cmake --preset sanitize >/dev/null
	@JOBS=$(JOBS) scripts/tidy --all

# The long runs, never part of `make test`: the autoplay player through every letter ROUNDS times and
# the monkey for MONKEY seconds, under ASan and UBSan, with memory checked flat (scripts/soak).
ROUNDS ?= 20
MONKEY ?= 1800
soak: setup-test
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS) --target quibo-abc
	@scripts/soak --rounds $(ROUNDS) --monkey $(MONKEY)

debug: setup-test
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

bench:
	@scripts/setup --bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS)
	@for b in build/bench/bench/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done

install: build
	DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The Debian package, built from a clean copy of the tree in build/deb/ and checked with lintian and
# an install into a scratch root (scripts/deb); it prints the package's path last.
deb:
	@scripts/setup --deb
	@JOBS=$(JOBS) scripts/deb

gate-odds:
	@scripts/setup --bench
	@cmake --preset bench >/dev/null
	@cmake --build --preset bench -j $(JOBS) --target gate_odds
	@rm -rf build/gate-odds && mkdir -p build/gate-odds
	@for h in $(GATE_HABITS); do (build/bench/bench/gate_odds $(OPENINGS) $$h > build/gate-odds/$$h.txt 2>&1; \
	  echo $$? > build/gate-odds/$$h.rc) & done; wait
	@cat $(foreach h,$(GATE_HABITS),build/gate-odds/$(h).txt)
	@! grep -qv '^0$$' build/gate-odds/*.rc

# Small faults put one at a time into a scratch copy (build/mutants/), each to be named by the
# players by letter and step; minutes of work, so not part of `make test`. NAMES=... picks some.
mutants:
	@scripts/setup
	@JOBS=$(JOBS) scripts/mutants/run $(NAMES)

content:
	@scripts/setup --content
	@tools/make-content

# Only the scenes and templates (seconds, needs nothing but python3).
scenes:
	@tools/scenes/generate.py

content-sheet:
	@scripts/setup --content
	@tools/make-content --sheet

# Our C++ sources; the formatter's settings are in .clang-format.
FORMAT_SOURCES = find engine game app tests bench tools fuzz -name '*.h' -o -name '*.cpp' 2>/dev/null

format: setup-test
	@$(FORMAT_SOURCES) | xargs clang-format -i

# `make test` fails on code that `make format` would change.
format-check: setup-test
	@$(FORMAT_SOURCES) | xargs clang-format --dry-run -Werror

clean:
	rm -rf build

# Fuzzing: every outside input under clang's libFuzzer with ASan and UBSan, SECONDS each, in parallel
# (`make fuzz SECONDS=600`). Needs clang, so it is never part of `make test`; see README, Fuzzing.
SECONDS ?= 60
FUZZ_TARGETS = scene template skeleton animator configuration preferences image audio promotion font
.PHONY: fuzz
fuzz:
	@scripts/setup --fuzz
	@cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang-14 \
	  -DCMAKE_CXX_COMPILER=clang++-14 -DQUIBO_BUILD_FUZZ=ON -DQUIBO_BUILD_TESTS=OFF -DQUIBO_BUILD_BENCH=OFF >/dev/null
	@cmake --build build/fuzz -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@fuzz/run $(SECONDS) $(FUZZ_TARGETS)
