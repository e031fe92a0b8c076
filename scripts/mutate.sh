#!/usr/bin/env bash
# Mutation run of the product code: makes single-point changes (a comparison
# one step off, a constant one up or down, && for ||, + for -, swapped
# operands, a negated condition, a dropped statement), builds each one
# incrementally and runs the test programs that link the changed file's
# library, the likeliest first, until one fails. It writes a table
# (build-mutate/<folders>.tsv): place, mutant, killed by which test, or
# survived; "invalid" is a mutant that does not compile.
#
#   scripts/mutate.sh                       data/, dataset/ and grid/, every mutant
#   scripts/mutate.sh --count 330           330 of them, the same for the same seed
#   scripts/mutate.sh --quick 20            a random 20, for a developer's loop
#   scripts/mutate.sh --file data/SqlTokenizer.cpp
#   scripts/mutate.sh --rerun build-mutate/data-dataset-grid.tsv   its survivors again
#   xvfb-run -a scripts/mutate.sh toolkit --count 60              toolkit/, with the GTK tests
#
# The run changes only a copy of the tree (build-mutate/src) and puts each
# file back after its mutant, also on Ctrl-C. The data side builds without
# GTK; toolkit/ and ui/ build with it. It runs under nice, so that it takes
# only idle time; --timeout SEC bounds one test program (120 s).
set -euo pipefail
cd "$(dirname "$0")/.."
exec nice -n 10 python3 scripts/mutate.py "$@"
