// The state dump written from the tables of variables, and kept and put back.
#include "core/statedump.h"

#include <cstring>

namespace {

// The type must be the true type of the variable at the address, because the cast relies on it.
// Records have no single value and are written field by field in WriteVariable.
void WriteValue(JsonWriter& json, const std::string& name, DumpType type, const void* at) {
  switch (type) {
    case DumpType::Bool: json.Bool(name, *static_cast<const bool*>(at)); break;
    case DumpType::Int16: json.Number(name, *static_cast<const int16_t*>(at)); break;
    case DumpType::Int32: json.Number(name, *static_cast<const int32_t*>(at)); break;
    case DumpType::Float: json.Number(name, *static_cast<const float*>(at)); break;
    case DumpType::Double: json.Number(name, *static_cast<const double*>(at)); break;
    case DumpType::Text: json.Text(name, *static_cast<const std::string*>(at)); break;
    case DumpType::Records: break;
  }
}

void* Element(const DumpVariable& variable, std::size_t i) {
  return static_cast<unsigned char*>(variable.Address) + i * variable.Stride;
}

// Every single value a variable holds, with its type, in dump order.
template <typename Visit>
void VisitValues(const DumpVariable& variable, Visit visit) {
  // A stride of 0 marks a single variable; anything else is an array of Count elements that lie
  // Stride bytes apart.
  if (variable.Stride == 0) return visit(variable.Type, variable.Address);
  for (std::size_t i = 0; i < variable.Count; ++i) {
    if (variable.Type != DumpType::Records) {
      visit(variable.Type, Element(variable, i));
      continue;
    }
    for (const DumpField& field : variable.Fields) visit(field.Type, field.In(Element(variable, i)));
  }
}

}  // namespace

std::size_t DumpTypeSize(DumpType type) {
  switch (type) {
    case DumpType::Bool: return sizeof(bool);
    case DumpType::Int16: return sizeof(int16_t);
    case DumpType::Int32: return sizeof(int32_t);
    case DumpType::Float: return sizeof(float);
    case DumpType::Double: return sizeof(double);
    case DumpType::Text:
    case DumpType::Records: break;
  }
  // Text and Records have no size for a byte copy: a string is kept as a string, and a record is
  // visited by its fields.
  return 0;
}

void WriteVariable(JsonWriter& json, const DumpVariable& variable) {
  if (variable.Stride == 0) return WriteValue(json, variable.Name, variable.Type, variable.Address);
  json.BeginArray(variable.Name);
  for (std::size_t i = 0; i < variable.Count; ++i) {
    void* element = Element(variable, i);
    if (variable.Type != DumpType::Records) {
      // Array items have no key, hence the empty name.
      WriteValue(json, "", variable.Type, element);
      continue;
    }
    json.BeginObject();
    for (const DumpField& field : variable.Fields) WriteValue(json, field.Name, field.Type, field.In(element));
    json.EndObject();
  }
  json.EndArray();
}

void WriteVariables(JsonWriter& json, std::span<const DumpVariable> variables) {
  for (const DumpVariable& variable : variables) WriteVariable(json, variable);
}

// Keeps only the values, in visiting order, without names or types. They can be read again only
// with a table of the same variables in the same order.
KeptValues KeepVariables(std::span<const DumpVariable> variables) {
  KeptValues kept;
  for (const DumpVariable& variable : variables)
    VisitValues(variable, [&kept](DumpType type, void* at) {
      // Strings are copied as objects, since their bytes may hold just a pointer to characters
      // that change or are freed later.
      if (type == DumpType::Text) return kept.Texts.push_back(*static_cast<std::string*>(at));
      const unsigned char* bytes = static_cast<const unsigned char*>(at);
      kept.Bytes.insert(kept.Bytes.end(), bytes, bytes + DumpTypeSize(type));
    });
  return kept;
}

void PutBackVariables(const KeptValues& kept, std::span<const DumpVariable> variables) {
  // Two separate positions, because texts and plain values were stored in separate lists; each
  // moves on only when a value of its own kind is put back.
  std::size_t byte = 0, text = 0;
  for (const DumpVariable& variable : variables)
    VisitValues(variable, [&](DumpType type, void* at) {
      if (type == DumpType::Text) return void(*static_cast<std::string*>(at) = kept.Texts[text++]);
      // The bytes are packed without padding: after a one-byte bool an int16_t starts at offset 1.
      // Copying them avoids reading through a misaligned pointer.
      std::memcpy(at, &kept.Bytes[byte], DumpTypeSize(type));
      byte += DumpTypeSize(type);
    });
}
