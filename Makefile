# The two commands for a fresh machine are `make run` and `make test`.
.PHONY: deps build build-web build-host run test test-unit test-host test-e2e typecheck bench bench-host

deps:
	@scripts/install-deps.sh

build-web: deps
	npx vite build

# The native host embeds dist/, so it builds after the page.
build-host: build-web
	cmake -S host -B build/host -DCMAKE_BUILD_TYPE=Release
	cmake --build build/host -j2

build: build-web build-host

run: build
	@scripts/host/run.sh

typecheck: deps
	npx tsc --noEmit -p .

test-unit: deps
	npm run --silent test:unit

# Host unit tests, and windowed tests on a private virtual display.
test-host: build
	cd build/host && ctest --output-on-failure

test-e2e: build
	npm run --silent test:e2e

test: typecheck test-unit test-host test-e2e

bench: deps bench-host
	npm run --silent bench
	npx tsx bench/contacts-search.ts
	npx tsx bench/palette.ts
	npx tsx bench/commit.ts
	npx tsx bench/todos.ts
	npx tsx bench/todo-views.ts
	npx tsx bench/calendar.ts
	npx tsx bench/notes-text.ts
	npx tsx bench/notes-links.ts
	npx tsx bench/vcard.ts
	@scripts/host/with-display.sh npx tsx bench/exchange.ts
	@scripts/host/with-display.sh npx tsx bench/app.ts
	@scripts/host/with-display.sh npx tsx bench/journal.ts
	npx tsx bench/notes-tree.ts
	npx tsx bench/windows.ts
	npx tsx bench/dnd.ts

bench-host: build
	@scripts/host/with-display.sh npx tsx bench/host.ts

# A Debian package of the release build, written to build/package/.
.PHONY: package
package: build
	@scripts/package/build-deb.sh
