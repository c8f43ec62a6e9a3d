// The writer of the harness's JSON picture of the game state: each
// subsystem lists its variables and the fields of its record kinds in
// tables, named as the game names them, and the tables are written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "core/json.h"


// How a dumped value is stored. Whole numbers of either width, and
// enumerations over them, are all written as plain numbers.
enum class DumpType { Bool, Int16, Int32, Float, Double, Text, Records };

// The bytes a value of the type takes when kept (none for texts and records).
std::size_t DumpTypeSize(DumpType type);

template <typename T>
constexpr DumpType DumpTypeOf() {
  if constexpr (std::is_same_v<T, bool>) return DumpType::Bool;
  else if constexpr (std::is_same_v<T, float>) return DumpType::Float;
  else if constexpr (std::is_same_v<T, double>) return DumpType::Double;
  else if constexpr (std::is_same_v<T, std::string>) return DumpType::Text;
  else {
    static_assert(std::is_integral_v<T> || std::is_enum_v<T>, "no dump type for this member");
    static_assert(sizeof(T) == 2 || sizeof(T) == 4, "whole numbers are dumped from 16 or 32 bits");
    return sizeof(T) == 2 ? DumpType::Int16 : DumpType::Int32;
  }
}

// One member of a record kind: its name in the dump, its type and where it
// lies in a record.
struct DumpField {
  const char* Name;
  DumpType Type;
  void* (*In)(void* record);
};

template <typename Member>
struct MemberOf;
template <typename Rec, typename T>
struct MemberOf<T Rec::*> {
  using Record = Rec;
  using Type = T;
};

template <auto Member>
void* MemberIn(void* record) {
  using Rec = typename MemberOf<decltype(Member)>::Record;
  return &(static_cast<Rec*>(record)->*Member);
}

// Field<&SoldierRec::Angle>("Angle")
template <auto Member>
constexpr DumpField Field(const char* name) {
  return {name, DumpTypeOf<typename MemberOf<decltype(Member)>::Type>(), &MemberIn<Member>};
}

// The number of members of a plain record, counted as the most
// initialisers a brace list of it takes, for holding a field table to its
// record.
namespace dumpdetail {
struct AnyValue {
  template <typename T>
  operator T() const;
};
template <typename Rec, typename... Values>
constexpr std::size_t CountMembers() {
  if constexpr (requires { Rec{Values{}..., AnyValue{}}; })
    return CountMembers<Rec, Values..., AnyValue>();
  else
    return sizeof...(Values);
}
}  // namespace dumpdetail

template <typename Rec>
constexpr std::size_t RecordMemberCount() {
  static_assert(std::is_aggregate_v<Rec>);
  return dumpdetail::CountMembers<Rec>();
}

// A module-wide variable in the dump: one value, an array of values, or an
// array of records written with their kind's field table.
struct DumpVariable {
  const char* Name;
  DumpType Type;
  void* Address;
  std::size_t Count = 0;
  std::size_t Stride = 0;  // 0 for a single value, else the size of an element
  std::span<const DumpField> Fields = {};
  std::size_t RecordMembers = 0;  // how many members the record kind has, to hold Fields to
};

template <typename T>
constexpr DumpVariable Variable(const char* name, T& value) {
  return {name, DumpTypeOf<T>(), &value};
}

template <typename T>
constexpr DumpVariable Values(const char* name, T* first, std::size_t count) {
  return {name, DumpTypeOf<T>(), first, count, sizeof(T)};
}

template <typename T, std::size_t N>
constexpr DumpVariable Values(const char* name, T (&values)[N]) {
  return Values(name, values, N);
}

template <typename Rec, std::size_t N>
constexpr DumpVariable Records(const char* name, Rec (&records)[N], std::span<const DumpField> fields) {
  return {name, DumpType::Records, records, N, sizeof(Rec), fields, RecordMemberCount<Rec>()};
}

void WriteVariable(JsonWriter& json, const DumpVariable& variable);
void WriteVariables(JsonWriter& json, std::span<const DumpVariable> variables);

// The values of the variables of some tables, kept to be put back later:
// the screen benchmarks start every frame from the same state.
struct KeptValues {
  std::vector<unsigned char> Bytes;
  std::vector<std::string> Texts;
};
KeptValues KeepVariables(std::span<const DumpVariable> variables);
void PutBackVariables(const KeptValues& kept, std::span<const DumpVariable> variables);
