# One word for each job; CMake does the real work.
JOBS := $(shell nproc 2>/dev/null || echo 2)
PREFIX ?= /usr/local
# Extra CMake settings, e.g. CMAKE_FLAGS=-DWERROR=ON to make every warning an error.
CMAKE_FLAGS ?=
MAKEFLAGS += --no-print-directory
# The make that CMake starts must not see this make's job server, or it warns about -j.
BUILD = env -u MAKEFLAGS -u MFLAGS -u MAKELEVEL cmake --build
# Installs the Debian packages of the groups it is given where they are missing (the one list of them).
DEPENDINTE = bash tools/dependinte.sh
# More options for the judge, e.g. JUDECATOR_FLAGS='--port 8081'.
JUDECATOR_FLAGS ?=
SOURCES = src/*/*.cpp tests/*.cpp tests/*.h bench/*.cpp evaluator/*.cpp evaluator/*.h \
          notare/*.cpp notare/*.h rulare/*.cpp rulare/*.h judecator/*.cpp judecator/*.h \
          judecator/teste/*.cpp

.PHONY: all build demo test lint odr debug judecator bench bench-judecator install format format-check clean

all: build

build:
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCERE_GTEST=OFF $(CMAKE_FLAGS)
	$(BUILD) build -j $(JOBS)

# Only the programs, and quietly: the build's own lines are shown only when it fails.
demo:
	@log=$$(mktemp); \
	if cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCERE_GTEST=OFF $(CMAKE_FLAGS) >$$log 2>&1 \
	   && $(BUILD) build -j $(JOBS) --target programe >>$$log 2>&1; then rm -f $$log; \
	else cat $$log; rm -f $$log; exit 1; fi
	@bash tools/demo.sh build/bin examples exercitii.txt

# The whole suite, then the same suite on programs built with AddressSanitizer and
# UndefinedBehaviorSanitizer, once what they need is installed.
test:
	$(DEPENDINTE) construire teste judecator browser limbaje
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCERE_GTEST=ON -DCERE_JUDECATOR=ON $(CMAKE_FLAGS)
	$(BUILD) build -j $(JOBS)
	ctest --test-dir build --output-on-failure -j $(JOBS) -LE lint
	cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSANITIZE=ON -DCERE_GTEST=ON -DCERE_JUDECATOR=ON \
	    $(CMAKE_FLAGS)
	$(BUILD) build-asan -j $(JOBS)
	ctest --test-dir build-asan --output-on-failure -j $(JOBS)

# Everything built with link-time optimization and gcc's -Wodr as an error: two types of one name
# in one program are seen only when the linker sees every unit at once.
odr:
	cmake -S . -B build-odr -DCMAKE_BUILD_TYPE=Release -DWODR=ON -DCERE_GTEST=ON -DCERE_JUDECATOR=ON \
	    $(CMAKE_FLAGS)
	$(BUILD) build-odr -j $(JOBS)

# A Debug build of the judge, which inlines nothing, grading submissions in the browser's way.
debug:
	cmake -S . -B build-debug -DCMAKE_BUILD_TYPE=Debug -DCERE_GTEST=ON -DCERE_JUDECATOR=ON $(CMAKE_FLAGS)
	$(BUILD) build-debug -j $(JOBS) --target judecator
	ctest --test-dir build-debug --output-on-failure -R '^judecator_verdicte$$'

# The checks of the sources', the statements' and the README's text (tests/CMakeLists.txt), once.
lint:
	$(DEPENDINTE) construire teste
	cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCERE_GTEST=ON $(CMAKE_FLAGS)
	$(BUILD) build -j $(JOBS) --target lint
	ctest --test-dir build --output-on-failure -j $(JOBS) -L lint

# The web judge, once what it needs is installed, on the data folder date/ of the working tree
# (made on the first run); it prints the teacher's first link and runs until Ctrl-C. The build's
# own lines are shown only when it fails.
judecator:
	@$(DEPENDINTE) construire judecator limbaje
	@echo "make judecator: se construieste build/bin/judecator"
	@log=$$(mktemp); \
	if cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DCERE_GTEST=OFF -DCERE_JUDECATOR=ON \
	       $(CMAKE_FLAGS) >$$log 2>&1 \
	   && $(BUILD) build -j $(JOBS) --target judecator >>$$log 2>&1; then rm -f $$log; \
	else cat $$log; rm -f $$log; exit 1; fi
	@mkdir -p date
	build/bin/judecator --date date $(JUDECATOR_FLAGS)

bench: build
	build/bench/bench
	/usr/bin/python3 bench/limbaje.py --build build
	/usr/bin/python3 bench/clasa_web.py --build build --elevi 10 --trimiteri 3 --fereastra 20 \
	    || [ $$? -eq 77 ]

# The web judge's throughput, submissions graded per minute, against the evaluator's -j.
bench-judecator: build
	/usr/bin/python3 bench/judecator.py --build build --runde 3

# The programs and the evaluator into $(DESTDIR)$(PREFIX)/bin, the examples that the
# evaluator grades with and the statements into $(DESTDIR)$(PREFIX)/share/cerc_informatica/examples.
install: build
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"

format:
	clang-format -i $(SOURCES)

format-check:
	clang-format --dry-run --Werror $(SOURCES)

clean:
	rm -rf build build-asan build-odr build-debug
