#!/bin/sh
# Puts the byte that chooses the loader (and the program) before each fixture
# databank: the seeds of the databank fuzz target. Run in the seed folder.
set -e
printf '\000' | cat - bank.dat > seed_bank
printf '\001' | cat - ppp.dat > seed_ppp
printf '\012' | cat - bank.dat > seed_bank_furn
touch seeded
