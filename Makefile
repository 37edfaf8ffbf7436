# The two commands for a fresh machine are `make run` and `make test`.
.PHONY: deps build build-web run test test-unit test-e2e typecheck bench

deps:
	@scripts/install-deps.sh

build-web: deps
	npx vite build

build: build-web

run: build
	npx tsx scripts/serve.ts

typecheck: deps
	npx tsc --noEmit -p .

test-unit: deps
	npm run --silent test:unit

test-e2e: build
	npm run --silent test:e2e

test: typecheck test-unit test-e2e

bench: deps
	npm run --silent bench
