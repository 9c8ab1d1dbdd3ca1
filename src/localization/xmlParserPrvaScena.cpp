/*
 * Runs the shared loader whenever the first scene's object is enabled.
 */
#include "localization/xmlParserPrvaScena.hpp"

void xmlParserPrvaScena::OnEnable() { PromeniJezik(); }
