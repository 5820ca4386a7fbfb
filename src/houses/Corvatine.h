// The Corvatine house frame: sidereal time, RAMC, the four angles, the twelve cusps on the great
// circle through the Ascendant and the zenith, their right ascensions and the 144 points at
// 2.5-degree steps along that circle; and the Vertex, Covertex, East and West Points.
// Plain functions of the sky (no chart); TChartObjects stores what they compute.
#pragma once

struct TCorvatineFrame {
  double ramc = 0;            // radians, in [0, 2 pi)
  double mc = 0, ic = 0;      // ecliptic degrees
  double asc = 0, desc = 0;
  double zenithEclLat = 0;    // ecliptic latitude of the zenith, degrees
  double ascRightAsc = 0, ascDeclin = 0;
  double cusps[13] = {};      // 1..12 ecliptic longitudes
  double cuspRightAsc[13] = {};
  double cuspDeclin[13] = {};  // declination of the circle's point of each cusp
  double secDwadasOnEqu[145] = {};  // 1..144 right ascensions
};

struct TVertexPoints {
  double vertex = 0, covertex = 0;      // ecliptic degrees
  double vertexRightAsc = 0, vertexDeclin = 0;
  double eastPoint = 0, westPoint = 0;  // ecliptic degrees
  double eastRightAsc = 0, westRightAsc = 0;
};

// Ecliptic longitude (degrees) of the point on the hour circle of a right ascension; right
// ascension and obliquity in radians.
double HourCircleLongitude(double rightAscension, double obliquity);

// RAMC reduced into [0, 2 pi) (a non-finite value stays as it is).
double CorvatineReduceRamc(double ramc);
// Latitude held inside [-90, 90] and moved just off the poles, as the house routine does.
double CorvatineHouseLatitude(double latitude);

// Mean sidereal time of the frame: siderealTime (degrees, Greenwich) and ramc (radians) for the
// Julian day in UT and the east longitude.
void CorvatineSiderealTime(double jd, double longitude, double& siderealTime, double& ramc);

// The frame for ramc (radians), latitude and obliquity (degrees). False when a value came out
// not finite (the frame is then not to be used).
bool ComputeCorvatineFrame(double ramc, double latitude, double obliquity, TCorvatineFrame& out);

// Vertex points for latitude, ramc and obliquity in radians. In the tropics the Vertex is the
// western intersection of the prime vertical and the ecliptic.
void ComputeVertexPoints(double latitude, double ramc, double obliquity, TVertexPoints& out);

// Sector 1..12 of a right ascension among the cusps' right ascensions (1-based array of 13).
int CorvatineSector(double rightAsc, const double cuspRightAsc[13]);
