// How a field kind shows a value (Field.h says each in words); a storage
// kind says how its values show where the field kind shows them as stored.
#pragma once

enum class ValueShown {
  AsStored,     // as its storage holds it: a whole number, a text's bytes
  Float,        // general format, with the field's precision
  Date,         // "d-m-yy"
  Time,         // "hh:nn:ss"
  DateTime,     // date and time
  Boolean,      // "True" / "False"
  Placeholder,  // the kind's placeholder, whatever the value
};
