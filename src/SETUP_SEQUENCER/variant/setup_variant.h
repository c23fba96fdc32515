#pragma once
// What the sequencer and the front end do differently while they compile the same translator, kit and panel
// sources: each program links its own definitions of these values (the sequencer's: sequencer_variant.cpp).

namespace setup_variant {

// Translator: the "TRAD" resource id of a setup language index (1 to 20), and the id read instead when that
// resource is missing or the index is outside 1 to 20.
int TextTableId(int languageIndex);
int FallbackTextTableId();

// Translator: the "LICENSE" resource id of the agreement text of a language index; 0 when the program holds no
// agreement texts or the index has none.
int AgreementTextId(int languageIndex);

// Kit: the empty child dialog template from which the balloon is created.
int BalloonTemplateId();

// Panel: whether the steps list follows the setup context (installation or removal steps), or always shows
// the installation steps.
bool StepsFromContext();

}  // namespace setup_variant
