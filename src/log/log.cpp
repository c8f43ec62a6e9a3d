// Every status line goes to the console history and is appended to the log;
// a fatal error writes its block to the log and ends the program.
#include "log/log.h"

#include "platform/system.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

namespace {

// A failing log write must not recurse into ReportError a second time.
bool reporting = false;
void (*frameworkShutdown)() = nullptr;
// Message boxes shown before the log was started, in order.
std::vector<std::string> heldMessages;

void AddToHistory(const std::string& text, int16_t lineCount) {
  int n = lineCount;
  if (n < 1) n = 1;
  if (n > 61) n = 61;
  for (int i = n; i <= 60; ++i) ConsoleLines[i - n] = ConsoleLines[i];
  ConsoleLines[60 - n] = text;
  for (int i = 61 - n; i <= 60; ++i) ConsoleLines[i] = "";
}

}  // namespace

void PrepareFramework() {
  try {
    AppFolder = ProgramFolder();
    // Whatever stands at the log's name goes, the last run's log or a link
    // or FIFO that would send the log somewhere else.
    if (EntryExists(AppFolder + "debug.txt")) DeleteFile(AppFolder + "debug.txt");
    WriteConsole("Skyrattler DX (Using DirectX 8.1 Framework)", 1);
    WriteConsole(std::string("Version ") + kVersionText, 1);
    WriteConsole(kMakerCredit, 1);
    WriteConsole(kMakerWebsite, 2);
    for (const std::string& line : heldMessages) TryWriteConsole(line, 1);
    heldMessages.clear();
  } catch (...) {
    ReportError("modD3D.PrepareFramework()");
  }
}

void WriteConsole(const std::string& text, int16_t lineCount) {
  try {
    AddToHistory(text, lineCount);
    WriteLog(text, lineCount);
  } catch (...) {
    ReportError("WriteConsole");
  }
}

bool TryWriteConsole(const std::string& text, int16_t lineCount) {
  AddToHistory(text, lineCount);
  try {
    WriteLog(text, lineCount);
    return true;
  } catch (...) {
    return false;
  }
}

void WriteLog(const std::string& text, int16_t lineCount) {
  // Opened and closed per entry, so the log is complete even after a crash;
  // never written through a link or into a file with another name.
  std::string entry = text + "\r\n";
  for (int i = 1; i < lineCount; ++i) entry += "\r\n";
  std::string why;
  if (!AppendToFile(AppFolder + "debug.txt", entry, &why))
    throw GameError(kErrPathFileAccess, "Path/File access error: " + AppFolder + "debug.txt " + why);
}

void ShowMessage(const std::string& text, const std::string& title, MessageIcon icon) {
  std::string line = title + ": " + MessageLine(text);
  if (!AppFolder.empty()) TryWriteConsole(line, 1);
  // The history keeps 61 lines; more held boxes than that would not show.
  else if (heldMessages.size() < 61) heldMessages.push_back(line);
  MessageBox(text, title, icon);
}

std::string D3DErrorText(int32_t code) {
  switch (static_cast<uint32_t>(code)) {
    case 0x00000000: return "D3D_OK: No error occurred.";
    case 0x8876017C: return "D3DERR_OUTOFVIDEOMEMORY: Direct3D does not have enough display memory to perform the operation.";
    case 0x88760818: return "D3DERR_WRONGTEXTUREFORMAT: The pixel format of the texture surface is not valid.";
    case 0x88760819: return "D3DERR_UNSUPPORTEDCOLOROPERATION: The device does not support a specified texture-blending operation for color values.";
    case 0x8876081A: return "D3DERR_UNSUPPORTEDCOLORARG: The device does not support a specified texture-blending arguments for color values.";
    case 0x8876081B: return "D3DERR_UNSUPPORTEDALPHAOPERATION: The device does not support a specified texture-blending operations for the alpha channel.";
    case 0x8876081C: return "D3DERR_UNSUPPORTEDALPHAARG: The device does not support a specified texture-blending argument for the alpha channel.";
    case 0x8876081D: return "D3DERR_TOOMANYOPERATIONS: The application is requesting more texture-filtering operations than the device supports.";
    case 0x8876081E: return "D3DERR_CONFLICTINGTEXTUREFILTER: The current texture filters cannot be used together.";
    case 0x8876081F: return "D3DERR_UNSUPPORTEDFACTORVALUE: The specified texture factor value is not supported by the device.";
    case 0x88760821: return "D3DERR_CONFLICTINGRENDERSTATE: The currently set render states cannot be used together.";
    case 0x88760822: return "D3DERR_UNSUPPORTEDTEXTUREFILTER: The specified texture filter is not supported by the device.";
    case 0x88760826: return "D3DERR_CONFLICTINGTEXTUREPALETTE: The current textures cannot be used simultaneously. This generally occurs when a multitexture device requires that all palletized textures simultaneously enabled also share the same palette.";
    case 0x88760827: return "D3DERR_DRIVERINTERNALERROR: Internal driver error.";
    case 0x88760866: return "D3DERR_NOTFOUND: The requested item was not found.";
    case 0x88760867: return "D3DERR_MOREDATA: There is more data available than the specified buffer size can hold.";
    case 0x88760868: return "D3DERR_DEVICELOST: The device is lost and cannot be restored at the current time, so rendering is not possible.";
    case 0x88760869: return "D3DERR_DEVICENOTRESET: The device cannot be reset.";
    case 0x8876086A: return "D3DERR_NOTAVAILABLE: The queried technique is not supported by this device.";
    case 0x8876086B: return "D3DERR_INVALIDDEVICE: The requested device type is not valid.";
    case 0x8876086C: return "D3DERR_INVALIDCALL: The method call is invalid. For example, a method's parameter may have an invalid value.";
    default: return "";
  }
}

void ReportError(const std::string& tag) {
  int32_t number = 0;
  std::string description = "Unknown error";
  std::string source = "Skyrattler";
  try {
    if (std::exception_ptr current = std::current_exception()) std::rethrow_exception(current);
  } catch (const GameError& error) {
    number = error.Number;
    description = error.what();
    source = error.Source;
  } catch (const std::exception& error) {
    number = kErrInvalidProcedureCall;
    description = error.what();
  } catch (...) {
  }
  if (!D3DErrorText(number).empty()) description = D3DErrorText(number);

  if (!reporting) {
    reporting = true;
    // The player sees the game vanish: stderr says why and where the log is.
    std::fprintf(stderr, "Skyrattler DX: Error #%d in %s: %s\n", number, tag.c_str(), description.c_str());
    try {
      WriteLog("Error #" + std::to_string(number) + " in " + tag, 1);
      WriteLog("Description: " + description, 1);
      WriteLog("Source: " + source, 2);
      std::fprintf(stderr, "Skyrattler DX: the log %sdebug.txt has the details\n", AppFolder.c_str());
    } catch (...) {
    }
    ReleaseFrameworkForError();
  }
  std::fflush(nullptr);
  std::_Exit(1);
}

void SetFrameworkShutdown(void (*shutdown)()) { frameworkShutdown = shutdown; }

void ReleaseFrameworkForError() {
  if (frameworkShutdown) frameworkShutdown();
}
