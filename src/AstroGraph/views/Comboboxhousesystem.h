// Process-wide switches of the house-system picker.
//
// The settings object (core) sets them through core/NeighbourData.h: Comboboxhousesystem.cpp
// registers their addresses there when it is linked.
#pragma once

// Order in which the picker lists the systems: 0 its own order, 1 by name.
extern int HSHousesSortType;

// Non-zero lets the picker offer that house system.
extern int EnableHSCorvatine;
extern int EnableHSPlacidus;
extern int EnableHSKoch;
extern int EnableHSRegiomontanus;
extern int EnableHSCampanus;
extern int EnableHSPorphyry;
extern int EnableHSMeridian;
extern int EnableHSMorinus;
extern int EnableHSNeoPorphyry;
extern int EnableHSAlcabitius;
extern int EnableHSEqualAsc;
extern int EnableHSEqualMC;
extern int EnableHSWhole;
extern int EnableHSWholeSun;
extern int EnableHSVehlow;
extern int EnableHSTopocentric;
extern int EnableHSPellarin;
extern int EnableHSAPC;
extern int EnableHSHorizon;
extern int EnableHSNaturalGraduation;
extern int EnableHSVedic;
extern int EnableHSShripati;
extern int EnableHSVedicPlacidus;
extern int EnableHSVedicCorvatine;
extern int EnableHSGauquelin;
extern int EnableHSNull;
