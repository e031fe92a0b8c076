// Reads the text of a window description into a FormObject tree.
//
//   description := object <end of text>
//   object      := "object" Name ":" Class { property | object } "end"
//   property    := Name "=" value
//   value       := ["-"] integer | string { "+" string } | identifier
//                | "[" [identifier { "," identifier }] "]"
//                | "(" { string { "+" string } } ")"
//                | "<" { "item" { property } "end" } ">"
//
// Keywords are case-insensitive. Objects and collections nest at most
// kMaxFormNesting levels together. Every error is an Exception whose message
// reads "<source>:<line>:<column>: expected ..., found ...".
#pragma once

#include <string>
#include <string_view>

#include "formstream/FormTree.h"

FormObject ParseFormDescription(std::string_view text, std::string source);
