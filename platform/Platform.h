#pragma once

#include "platform/Drives.h"
#include "platform/FileDates.h"
#include "platform/Folders.h"
#include "platform/LocalTime.h"
#include "platform/LocaleFormats.h"
#include "platform/OutsideFolders.h"
#include "platform/ProgramPlaces.h"
#include "platform/Renames.h"
#include "platform/RunRecords.h"
#include "platform/WholeFileStore.h"

namespace stampwell {

// Everything the program asks of the operating system, role by role. It
// speaks the Windows model the program was designed for: drive letters,
// "C:\dir\sub" paths, one current folder per drive, Windows-style
// attributes and Windows system error codes. Names are byte strings and are
// never re-encoded. LinuxPlatform maps the model onto Linux.
//
// Code takes the role it needs; the window, which assembles the program,
// takes the whole. A test double implements the one role it stands in for.
class Platform : public Drives,
                 public Folders,
                 public FileDates,
                 public Renames,
                 public LocalTime,
                 public LocaleFormats,
                 public ProgramPlaces,
                 public WholeFileStore,
                 public OutsideFolders,
                 public RunRecords {};

}  // namespace stampwell
