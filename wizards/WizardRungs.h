#pragma once
// The one writer of every wizard: its networks put into a ladder unit at
// the cursor row, top to bottom, through the ladder's own editing
// operations. Each step answers whether the ladder took it; a refusal (the
// ladder has shown its message) stops the writing, and the caller puts the
// unit back.

#include "wizards/WizardFrame.h"

#include <string>
#include <vector>

class CCommentStore;
class CLadderProgram;
class CLadderRung;

// The condition's contact in column 0 of a new rung at the cursor row; the
// rung, null when the ladder refused it or the mnemonic is no load contact.
CLadderRung* PlaceConditionContact(CLadderProgram& unit, const CCommentStore* store, const std::string& condition);
// The first output of a network from column 1 of the contact's rung.
bool PlaceFirstBox(CLadderProgram& unit, CLadderRung& rung, const WizardOutput& output, const CCommentStore* store);
// A further output on a new rung below, joined to the previous one at the
// right of column 0; the new rung, null when refused.
CLadderRung* AppendParallelBox(CLadderProgram& unit, CLadderRung& previous, const WizardOutput& output,
                               const CCommentStore* store);

// Every network at the cursor row; false at the first refusal, the unit
// then half written.
bool WriteWizardNetworks(CLadderProgram& unit, const CCommentStore* store, const std::vector<WizardNetwork>& networks);
