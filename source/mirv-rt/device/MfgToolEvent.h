#pragma once

/// What a manufacturing tool would be told. Nothing in this library looks into it.
struct _tag_ui_info
{
};

class IMfgToolEvent
{
public:
    virtual ~IMfgToolEvent() = default;

    virtual int OnUiUpdateEvent(_tag_ui_info info) = 0;
};
