// The input files of the kwmap subcommands: those of every command-line tool.
#pragma once

#include "cli/input_file.h"
