#pragma once

class TiXmlDocument;

namespace mdf
{

/// Loads the file that `document` names. False when it is no regular file, cannot be read or is not well-formed, and
/// when it is larger or nested deeper than a module description can sensibly be: TinyXML has no limits of its own, and
/// would use up the host's memory, stack or time.
bool LoadXmlFile(TiXmlDocument& document);

} // namespace mdf
