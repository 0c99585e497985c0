// The local mail store (stand-in: the unread-mail count).
#pragma once

#include "Global/Utils/ZySingleton.h"
#include "engine/base/Object.h"

// FIXME: replaced by the local mail store (the mail files, merging answers, read marks); the
// game menu's badge asks only for the unread count, which the stand-in keeps as set.
class ZyMailHelper : public engine::Object, public ZySingleton<ZyMailHelper> {
public:
    // The unread mails of the local mail file (0 without one).
    int initNewMailCounts() { return m_unread; }
    void setNewMailCount(int count) { m_unread = count; }

private:
    int m_unread = 0;
};
