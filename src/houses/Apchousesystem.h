// The APC house system: the Ascendant's diurnal and nocturnal semi-arcs divided into thirds on
// the equator and carried onto the ecliptic through the Ascendant's declination.
#pragma once

// Ecliptic longitude (degrees, [0, 360)) of the cusp of house n (1..12); latitude, obliquity
// and ARMC in radians. Latitude 0 is computed as 1e-7.
double ApcHouseCusp(int n, double latitude, double obliquity, double armc);
// Radians as degrees in [0, 360).
double RadToDegree360(double x);
