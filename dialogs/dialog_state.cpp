/*
 * Defines the shared dialog state once; detail_values starts zeroed and dialog_palette null.
 */
#include "dialog_state.h"

Detail_Values detail_values;
CPalette* dialog_palette = nullptr;
