#include "mirv-rt/device/Groups.h"

#include "qorn/RuntimeTypes.h"

bool SpeakerVocabulary::Set(CArgList& list, UNUM32 control, UNUM32 frequency, UNUM32 duration,
                            UNUM32 repeatFrequency) const
{
    if (!SetWord(list, controlName, controls, control))
        return false;
    if (control != QUV_RT_SPEAKER_OFF)
        SetNumber(list, frequencyName, frequency);
    if (control == QUV_RT_SPEAKER_ONE_SHOT)
        SetNumber(list, durationName, duration);
    if (control == QUV_RT_SPEAKER_REPEAT)
        SetNumber(list, repeatName, repeatFrequency);
    return true;
}
