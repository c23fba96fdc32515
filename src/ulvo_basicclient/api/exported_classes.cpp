// The exported classes of the object model hold no data: their constructors only make an object of the
// class, and copying and assignment copy nothing.

#include "controller_client_api.h"

// Expands to three out-of-line members for one class: the defaulted default constructor, a copy
// constructor and a copy assignment. The copy constructor and copy assignment both ignore `other`.
// The empty copy constructor starts any base from its default constructor. Assignment returns the
// object itself, so chained assignment still works.
#define ULVO_DEFINE_EXPORTED_MEMBERS(Class)        \
  Class::Class() = default;                        \
  Class::Class(const Class& /*other*/) {}          \
  Class& Class::operator=(const Class& /*other*/) { return *this; }

// One expansion for each class of the object model, caller side and receiver side alike, defines
// all three members in this file; CFinisherSettings, after the list, gets only its assignment
// here.
ULVO_DEFINE_EXPORTED_MEMBERS(CUlvoClient)
ULVO_DEFINE_EXPORTED_MEMBERS(CSessionManager)
ULVO_DEFINE_EXPORTED_MEMBERS(CMediaManager)
ULVO_DEFINE_EXPORTED_MEMBERS(CPrinterInformationManager)
ULVO_DEFINE_EXPORTED_MEMBERS(CFinisherManager)
ULVO_DEFINE_EXPORTED_MEMBERS(IPrinterInformation)
ULVO_DEFINE_EXPORTED_MEMBERS(CFeederList)
ULVO_DEFINE_EXPORTED_MEMBERS(CMediaTypeList)
ULVO_DEFINE_EXPORTED_MEMBERS(CRollSizeList)
ULVO_DEFINE_EXPORTED_MEMBERS(CFinisherList)
ULVO_DEFINE_EXPORTED_MEMBERS(CMediaList)
ULVO_DEFINE_EXPORTED_MEMBERS(CMediaSizeList)
ULVO_DEFINE_EXPORTED_MEMBERS(CFeeder)
ULVO_DEFINE_EXPORTED_MEMBERS(CMedia)
ULVO_DEFINE_EXPORTED_MEMBERS(CMediaSize)
ULVO_DEFINE_EXPORTED_MEMBERS(CMediaType)
ULVO_DEFINE_EXPORTED_MEMBERS(CRollSize)
ULVO_DEFINE_EXPORTED_MEMBERS(CFinisher)
ULVO_DEFINE_EXPORTED_MEMBERS(IFeederList)
ULVO_DEFINE_EXPORTED_MEMBERS(IMediaTypeList)
ULVO_DEFINE_EXPORTED_MEMBERS(IRollSizeList)
ULVO_DEFINE_EXPORTED_MEMBERS(IFinisherList)
ULVO_DEFINE_EXPORTED_MEMBERS(IMediaList)
ULVO_DEFINE_EXPORTED_MEMBERS(IMediaSizeList)
ULVO_DEFINE_EXPORTED_MEMBERS(CPrinterStatuses)
ULVO_DEFINE_EXPORTED_MEMBERS(CQueueStatuses)
ULVO_DEFINE_EXPORTED_MEMBERS(CFinisherStatuses)
ULVO_DEFINE_EXPORTED_MEMBERS(IPrinterStatuses)
ULVO_DEFINE_EXPORTED_MEMBERS(IQueueStatuses)
ULVO_DEFINE_EXPORTED_MEMBERS(IFinisherStatuses)
ULVO_DEFINE_EXPORTED_MEMBERS(CReason)
ULVO_DEFINE_EXPORTED_MEMBERS(CInk)
ULVO_DEFINE_EXPORTED_MEMBERS(IInk)

CFinisherSettings& CFinisherSettings::operator=(const CFinisherSettings& /*other*/) { return *this; }
