// The document's project-wide text operations: the comment clean-up and
// the conversion of the project's texts to Big5.

#include "document/QY700Doc.h"

#include "ladder/LadderProgram.h"
#include "program/BooleanProgram.h"
#include "program/CommentStore.h"
#include "program/TextHelpers.h"
#include "sfc/SfcProgram.h"

// A result of -1 is taken to mean that the name is already in named. The search runs on named and
// not on merged, because the names appended to merged need not keep its order.
NameList CQY700Doc::CollectMergedUsedElements() const
{
    NameList named, covered;
    CollectUsedElements(named, covered);
    NameList merged = named;
    for (const std::string& name : covered)
        if (FindSortedInsertIndex(named, name) != -1)
            merged.push_back(name);
    return merged;
}

void CQY700Doc::DeleteUnusedComments()
{
    // The kept comments are copied into a second store before the old one is cleared, since they
    // are read from it. Without a store the document simply gets an empty one.
    auto kept = std::make_unique<CCommentStore>();
    if (m_pComments) {
        for (const std::string& name : CollectMergedUsedElements())
            kept->SetComment(name, m_pComments->GetComment(name));
        m_pComments->Clear();
    }
    m_pComments = std::move(kept);
}

void CQY700Doc::ConvertProjectTexts()
{
    // Every entry has its name converted, even one without a unit; an FBD unit's own texts are
    // left as they are. The static casts rely on nType matching the unit's class.
    for (ProgramEntry& entry : m_programs) {
        entry.strName = ConvertToBig5(entry.strName);
        if (!entry.pUnit)
            continue;
        if (entry.nType == kProgramIl)
            static_cast<CBooleanProgram&>(*entry.pUnit).ConvertCommentsToBig5();
        else if (entry.nType == kProgramLadder)
            static_cast<CLadderProgram&>(*entry.pUnit).ConvertCommentTexts();
        else if (auto* sfc = dynamic_cast<CSfcProgram*>(entry.pUnit.get()); sfc && entry.nType == kProgramSfc)
            sfc->ConvertTexts();
    }
    if (m_pComments)
        m_pComments->ConvertToBig5();
    for (PLabelAlias& alias : m_aliases)
        alias.strAlias = ConvertToBig5(alias.strAlias);
}
