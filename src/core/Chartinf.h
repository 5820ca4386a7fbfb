// The chart input record: everything a chart is computed from (person texts, natal and
// progressed dates, place, chart kind, computation options), the chain of further chart
// inputs of multi-chart kinds, and the list of computed charts that follow its changes.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Calendar.h"
#include "core/ChartLink.h"
#include "platform/Components.h"

class TChartData;  // the chart document that owns a chart input (calculation library)

// ---- Chart kinds ---------------------------------------------------------------------------

// The chart kind, 0..22; other values behave like the unnamed kinds.
using TChartType = std::int8_t;
constexpr TChartType ctNatal = 0;
constexpr TChartType ctSecondaryProgressions = 1;
constexpr TChartType ctPrimaryProgressions = 2;
constexpr TChartType ctTertiaryProgressions = 3;
constexpr TChartType ctMonthYearProgressions = 4;
constexpr TChartType ctUserRateProgressions = 5;
constexpr TChartType ctContactComposite = 6;
constexpr TChartType ctContactHandApprox = 7;
constexpr TChartType ctRelationalDavison = 8;
constexpr TChartType ctTransit = 11;
constexpr TChartType ctDirectionsUserRate = 16;
constexpr TChartType ctDirectionsOneDegree = 17;
constexpr TChartType ctSolarArcDirections = 18;
constexpr TChartType ctAdditiveComposite = 19;
constexpr TChartType ctMeanSolarArcDirections = 20;
constexpr TChartType ctContactTownleyAxes = 21;

// The family of a chart kind; it selects the calculation road. Kind 12 alone maps to 4.
using TGeneralChartType = std::uint8_t;
constexpr TGeneralChartType gctDirections = 0;
constexpr TGeneralChartType gctSingle = 1;
constexpr TGeneralChartType gctProgressions = 2;
constexpr TGeneralChartType gctComposite = 3;

// How the chart document stores a chart; 2 freezes StorageChartType and
// MarkedForDynamicChange.
using TStorageChartType = std::uint8_t;

// Occurrence kinds 0..9 with letters (A, I, ID, ZHI, HI, UP, MP, DC, ?, JD); 1..4 ingresses.
using TOccurenceObjType = std::uint8_t;

// Progression rates of the kinds (days of the span per day of the chart).
constexpr double kSecondaryProgressionRate = 365.2421988;
constexpr double kPrimaryProgressionRate = 133401.8807;
constexpr double kTertiaryProgressionRate = 27.32158;
constexpr double kMonthYearProgressionRate = 13.368;
constexpr double kDefaultProDirectYear = 365.2421988;

// ---- Unit-wide defaults (the configuration-file code loads and saves them) -----------------

extern std::string DefaultTownName;
extern std::string DefaultLatitude;          // "52N15"
extern std::string DefaultLongitude;         // "21E00"
extern std::string DefaultTimeZone;          // "1", hours east
extern std::string GlobalGeodeticLongitude;  // "00E00"
extern int DefaultCountryIdx;                // 0
extern int DefaultStateIdx, DefaultCountyIdx, DefaultTownIdx, DefaultVariantIdx;  // -1
// 1: a new chart input takes its zone from the host; otherwise from DefaultTimeZone.
extern int DefaultComputerTimeZone;
extern std::string Clock1TownName, Clock1Latitude, Clock1Longitude, Clock1TimeZone;
extern std::string Clock2TownName, Clock2Latitude, Clock2Longitude, Clock2TimeZone;
extern std::string Clock3TownName, Clock3Latitude, Clock3Longitude, Clock3TimeZone;

// Restores every unit-wide default above (and the virtual index counter) to its start value.
void ResetChartInfoDefaults();

// ---- Part records -------------------------------------------------------------------------

// Person or event texts.
struct TCInfoPartBasics {
  TCInfoPartBasics();
  std::string FirstName;  // " "
  std::string LastName;   // UI text 3622 ("Transit")
  std::string Sex;        // "N"
  std::string TypeOfEvent;
  std::string Occupation;
  std::string Comment;
};

// The place of a chart.
struct TCInfoPartPlace {
  TCInfoPartPlace();
  bool Changed = false;  // set by the place steps
  int CountryIdx = 0, StateIdx = -1, CountyIdx = -1, TownIdx = -1, VariantIdx = -1;
  std::string TownName;
  double Longitude = 0.0;  // degrees, east positive
  double Latitude = 0.0;   // degrees, north positive
  double AltitudeAboveSea = 0.0;  // metres
  double GeodeticLongitude = 0.0;
};

// One date of a chart: local civil date and time with calendar, zone and summer time, and
// its Julian day in Universal Time. A new one holds the host's present local moment.
struct TCInfoPartNatal {
  TCInfoPartNatal();

  bool Changed = false;  // set by the date steps
  TCalendarType CalendarType = AUTO;
  int Year = 2000, Month = 1, Day = 1, Hour = 12, Minute = 0;
  double Second = 0.0;
  double Time = 12.0;    // local hours, kept by ComputeTime
  double JD = 0.0;       // Universal Time
  double TimeZone = 0.0; // hours east
  std::string TimeZoneStandardName;
  double SummerTime = 0.0;  // hours
  std::string SummerTimeStatus;

  // Time = (Second / 60 + Minute) / 60 + Hour.
  void ComputeTime();
  // The part's Julian day from its fields; the fields come back normalised. Answers JD.
  double SetJulian();
  // The Julian day of the fields at local hour `localHours` (no field changes).
  double JulianOfFields(double localHours) const;
  // Calendar flag of the date: 0 Julian, 1 Gregorian (AUTO: Gregorian from 1582-10-15).
  int CalendarFlag() const;

  std::string GetShortBaseDate(int format, char separator) const;
  std::string GetLongBaseDate(int format, char dateSeparator, char timeSeparator,
                              bool shortHourWord) const;
};

// The progressed or target date with the rates of progressions and directions.
struct TCInfoPartProgress : TCInfoPartNatal {
  TCInfoPartProgress() = default;
  bool ConverseForward = false;
  double ProgRate = 1.0;  // the user rate of kinds 5 and 16
  double ProDirectYear = kDefaultProDirectYear;
  double PrimaryJD = 0.0;
  bool PrimaryAxes = false;
};

// The computation options of a chart; the attached computed chart copies them and the house
// and plane code writes some back.
struct TCInfoPartComput {
  bool TruePositions = false;
  bool TopoPositions = false;
  bool UseCompositeAxes = true;
  std::uint8_t CompositePlaneType = 0;  // plane of a composite member's positions
  int PlaneType = -1;                   // -1: none chosen
  int HouseSystem = -1;                 // -1: the settings' house system
  bool HarmonicChart = false;
  double NHarmonic = 1.0;
  bool CompositeThroughHarmonic = false;
  bool UseForeignSectorPlane = false;
  int HousesOriginParent = -1;
  double RAMCForeignHouses = -1.0;
  double LatitudeForeignHouses = 0.0;
  double AltitudeAboveSeaForeignHouses = 0.0;
  double ObliquityForeignHouses = 0.0;
  bool EclPosByHouseLatCircle = false;
  bool UseDerivedHouses = false;
  bool DerivedHousesAsEqualSectors = true;
  int DerivedHousesStartPoint = -1;
  double DerivedHousesStart = 0.0;
  bool UsePlanetaricRelativeShift = false;
  int PlanetaricRelativeStartPoint = -1;
  double PlanetaricRelativeShift = 0.0;
  bool UseDerivedPlane = false;
  int DerivedPlaneStartPoint = -1;
  double DerivedPlaneStart = 0.0;

  int GetHousesOriginParent() const { return HousesOriginParent; }
  void SetHousesOriginParent(int v) { HousesOriginParent = v; }
};

// The answer record of the summer-time lookup of the chart stepper.
struct TCCountryTimeZone {
  int CountryIdx = -1, StateIdx = -1, CountyIdx = -1, TownIdx = -1, VariantIdx = -1;
  std::string ZoneName;
  double Zone = 0.0;        // zone in hours east
  double ZoneSummer = 0.0;  // summer-time offset in hours
  int ZoneIdx = -1;
};

// Normalises a UT hour into 0..24 by at most one day step each way. Months are folded
// into the year first; years are astronomical (year 0 stays 0); month ends follow the
// calendar flag (October 1582 counts 31 days).
void NormalizeTimeParticles(double* hours, int* year, int* month, int* day, int gregflag);

// "A", "J" or "G"; any other value "A".
std::string utl_GetStrFromCalendarType(TCalendarType type);

// ---- The chart input -----------------------------------------------------------------------

class TChartInfo : public host::TComponent {
 public:
  explicit TChartInfo(host::TComponent* owner);
  TChartInfo();
  ~TChartInfo() override;
  TChartInfo(const TChartInfo&) = delete;
  // Copies the source's input values (not its chain, attached charts or owner).
  TChartInfo& operator=(const TChartInfo& source);

  void InitOnCreate(host::TComponent* owner);

  static int VirtualIndexCounter;  // -100 at start

  // -- Chart kind --
  static TGeneralChartType ReturnGeneralChartType(TChartType t);
  TGeneralChartType GetGeneralChartType() const { return GeneralChartType; }
  void SetGeneralChartType(TGeneralChartType f);
  TChartType GetChartType() const { return ChartType; }
  void SetChartType(TChartType t);
  TChartType getSecondaryChartType() const { return SecondaryChartType; }
  void setSecondaryChartType(TChartType t) { SecondaryChartType = t; }
  bool IsSecondaryType() const { return SecondaryChartType >= 0; }
  bool IsSimpleChartType() const;
  TChartType GetSimpleChartType() const;
  static bool IsChangeableChartType(TChartType t);
  static bool IsProgChartType(TChartType t);
  bool IsProgChartType() const { return IsProgChartType(ChartType); }
  bool IsDynamicChartType() const;
  double GetProgressRateFromChartType(TChartType t) const;
  virtual bool GetIsSubTypeForPlace() const { return IsSubTypeForPlace; }
  virtual void SetIsSubTypeForPlace(bool v);

  // -- Attached computed charts and recomputation --
  void AddChartObjects(IChartInfoObserver* chart);
  void RemoveChartObjects(IChartInfoObserver* chart);
  const std::vector<IChartInfoObserver*>& GetArrayChartObjects() const { return ArrayChartObjects; }
  void ComputeAllChartObjects();
  void RecomputeAllChartObjects();
  void MarkRefreshLater(bool v) { RefreshLater = v; }
  void SetRefreshLater(bool v);
  bool GetRefreshLater() const { return RefreshLater; }
  void Refresh() { RecomputeAllChartObjects(); }
  int getRecChangedForRecompute() const { return RecChangedForRecompute; }
  void setRecChangedForRecompute(int n) { RecChangedForRecompute = n; }
  bool GetRecordChanged() const;

  // -- Indexes and marks --
  int GetChartIndex() const;
  void SetChartIndex(int v) { ChartIndex = v; }
  int getChartIndexOriginDB() const { return ChartIndexOriginDB; }
  void setChartIndexOriginDB(int v) { ChartIndexOriginDB = v; }
  int GetParentChartIndex() const;
  void SetParentChartIndex(int v) { ParentChartIndex = v; }
  int GetParentChartIndexOrigin() const { return ParentChartIndexOrigin; }
  void SetParentChartIndexOrigin(int v) { ParentChartIndexOrigin = v; }
  static int GetNewVirtualIndex();
  TStorageChartType GetStorageChartType() const { return StorageChartType; }
  void SetStorageChartType(TStorageChartType v);
  bool getMarkedForDynamicChange() const { return MarkedForDynamicChange; }
  void setMarkedForDynamicChange(bool v);
  bool ContainMarkedForDynamicChange() const;
  bool getAutoChangeChart() const { return AutoChangeChart; }
  void setAutoChangeChart(bool v) { AutoChangeChart = v; }
  bool getUpdateLocked() const { return UpdateLocked; }
  void setUpdateLocked(bool v) { UpdateLocked = v; }
  int GetZapis() const { return Zapis; }
  void SetZapis(int v) { Zapis = v; }
  TChartData* getOwnerChartData() const { return OwnerChartData; }
  void setOwnerChartData(TChartData* d) { OwnerChartData = d; }
  // Zone index of the summer-time lookup (the chart stepper writes it).
  int getTimeZoneIdx() const { return TimeZoneIdx; }
  void setTimeZoneIdx(int v) { TimeZoneIdx = v; }

  // -- Natal date (the Natal-named accessors are the same operations) --
  int GetYear() const { return NatalPart.Year; }
  void SetYear(int v);
  int GetMonth() const { return NatalPart.Month; }
  void SetMonth(int v);  // lowers the day to the month's length
  int GetDay() const { return NatalPart.Day; }
  void SetDay(int v);
  int GetHour() const { return NatalPart.Hour; }
  void SetHour(int v);
  int GetMinute() const { return NatalPart.Minute; }
  void SetMinute(int v);
  double GetSecond() const { return NatalPart.Second; }
  void SetSecond(double v);
  double GetTime();  // recomputes Time from hour, minute and second first
  void SetTime(double hours);
  TCalendarType GetCalendarType() const { return NatalPart.CalendarType; }
  void SetCalendarType(TCalendarType v);
  double GetTimeZone() const { return NatalPart.TimeZone; }
  void SetTimeZone(double v);  // also empties the zone name
  const std::string& GetTimeZoneStandardName() const { return NatalPart.TimeZoneStandardName; }
  double GetSummerTime() const { return NatalPart.SummerTime; }
  void SetSummerTime(double v);
  const std::string& getSummerTimeStatus() const { return NatalPart.SummerTimeStatus; }
  void setSummerTimeStatus(const std::string& v) { NatalPart.SummerTimeStatus = v; }
  double GetNatalJD() const { return NatalPart.JD; }
  void SetNatalJD(double jd);  // rebuilds the natal fields from the day

  int getNatalYear() const { return GetYear(); }
  void setNatalYear(int v) { SetYear(v); }
  int getNatalMonth() const { return GetMonth(); }
  void setNatalMonth(int v) { SetMonth(v); }
  int getNatalDay() const { return GetDay(); }
  void setNatalDay(int v) { SetDay(v); }
  int getNatalHour() const { return GetHour(); }
  void setNatalHour(int v) { SetHour(v); }
  int getNatalMinute() const { return GetMinute(); }
  void setNatalMinute(int v) { SetMinute(v); }
  double getNatalSecond() const { return GetSecond(); }
  void setNatalSecond(double v) { SetSecond(v); }
  double getNatalTime() { return GetTime(); }
  void setNatalTime(double v) { SetTime(v); }

  // -- Progressed date (setters recompute only for families 0 and 2, unless noted) --
  int getProgYear() const { return ProgPart.Year; }
  void setProgYear(int v);
  int getProgMonth() const { return ProgPart.Month; }
  void setProgMonth(int v);  // the day is not adjusted
  int getProgDay() const { return ProgPart.Day; }
  void setProgDay(int v);
  int getProgHour() const { return ProgPart.Hour; }
  void setProgHour(int v);
  int getProgMinute() const { return ProgPart.Minute; }
  void setProgMinute(int v);
  double getProgSecond() const { return ProgPart.Second; }
  void setProgSecond(double v);
  TCalendarType getProgCalendType() const { return ProgPart.CalendarType; }
  void setProgCalendType(TCalendarType v);
  double getProgTimeZone() const { return ProgPart.TimeZone; }
  void setProgTimeZone(double v);      // always recomputes
  double getProgSummerTime() const { return ProgPart.SummerTime; }
  void setProgSummerTime(double v);    // always recomputes
  const std::string& getProgSummerTimeStatus() const { return ProgPart.SummerTimeStatus; }
  void setProgSummerTimeStatus(const std::string& v) { ProgPart.SummerTimeStatus = v; }
  double getProgJD() const { return ProgPart.JD; }
  void setProgJD(double jd);  // rebuilds the progressed fields from the day

  // -- Chart days, rates and flags --
  // Julian days of the natal part, the chart and (progressed kinds) the progressed part
  // and the primary-direction day; answers the last one computed. Requests nothing.
  double SetJulian();
  void NatalDateFromJulian();
  void ProgDateFromJulian();
  double GetChartJD() const { return ChartJD; }
  void SetChartJD(double jd);
  double GetMidnightJD() const;
  double getPrimaryJD() const { return ProgPart.PrimaryJD; }
  void AddJDs(double days);
  double getProgRate() const { return ProgPart.ProgRate; }
  void setProgRate(double rate);
  double getProDirectYear() const { return ProgPart.ProDirectYear; }
  void SetProDirectYear(double days);
  bool getConverseForward() const { return ProgPart.ConverseForward; }
  void SetConverseForward(bool v);
  bool getPrimaryAxes() const;
  void setPrimaryAxes(bool v) { ProgPart.PrimaryAxes = v; }
  TRoundTimeValue getRoundTimeValue() const { return RoundTimeValue; }
  void setRoundTimeValue(TRoundTimeValue v) { RoundTimeValue = v; }
  double getEstimatedErrorBefore() const { return EstimatedErrorBefore; }
  void setEstimatedErrorBefore(double v) { EstimatedErrorBefore = v; }
  double getEstimatedErrorAfter() const { return EstimatedErrorAfter; }
  void setEstimatedErrorAfter(double v) { EstimatedErrorAfter = v; }

  // -- Whole-date operations --
  void SetCurrentDateAndTime(bool setZone, bool setSummerTime);
  void SetDateTimePlace(int year, int month, int day, int hour, int minute, double second,
                        const std::string& town, double longitude, double latitude,
                        bool withPlace);
  // Steps of the natal date (families 1, 3, 4) or the progressed date (families 0, 2).
  void AddYears(int n);
  void AddMonths(int n);
  void AddDays(int n);
  void AddHours(int n);
  void AddMinutes(int n);
  void AddSeconds(double s);
  // Natal hour, minute and second from decimal hours (a second may round to 60).
  void HMSFromTime(double hours);

  // -- Place --
  const std::string& GetTownName() const { return PlacePart.TownName; }
  void SetTownName(const std::string& v);
  double GetLongitude() const { return PlacePart.Longitude; }
  void SetLongitude(double v);
  double GetLatitude() const { return PlacePart.Latitude; }
  void SetLatitude(double v);
  void SetLongitudeStr(const std::string& text);
  void SetLatitudeStr(const std::string& text);
  std::string GetLongitudeStr() const;
  std::string GetLongitudeStr(int withSeconds) const;
  std::string GetLatitudeStr() const;
  std::string GetLatitudeStr(int withSeconds) const;
  double getGeodeticLongitude() const { return PlacePart.GeodeticLongitude; }
  void setGeodeticLongitude(double v);
  std::string getGeodeticLongitudeStr() const;
  double getAltitudeAboveSea() const { return PlacePart.AltitudeAboveSea; }
  void setAltitudeAboveSea(double v);
  void SetPlace(const std::string& town, double longitude, double latitude);
  void AddGeoLatSeconds(double step);
  void AddGeoLatMinutes(double step);
  void AddGeoLatDegrees(double step);
  void AddGeoLonSeconds(double step);
  void AddGeoLonMinutes(double step);
  void AddGeoLonDegrees(double step);
  bool GeoCoordsUsedForChart() const;
  bool DerivedGeoCoordsUsedForChart() const;
  std::string GetTownNameWithCoords() const;
  std::string GetFullGeoCoords() const;

  // -- Person texts --
  const std::string& GetFirstName() const { return CurrentBasics.FirstName; }
  void SetFirstName(const std::string& v);
  const std::string& GetLastName() const { return CurrentBasics.LastName; }
  void SetLastName(const std::string& v);
  const std::string& GetSex() const { return CurrentBasics.Sex; }
  void SetSex(const std::string& v);
  const std::string& GetComment() const { return CurrentBasics.Comment; }
  void SetComment(const std::string& v);
  const std::string& GetTypeOfEvent() const { return CurrentBasics.TypeOfEvent; }
  void SetTypeOfEvent(const std::string& v) { CurrentBasics.TypeOfEvent = v; }
  const std::string& GetOccupation() const { return CurrentBasics.Occupation; }
  void SetOccupation(const std::string& v) { CurrentBasics.Occupation = v; }
  const std::string& getNatalFirstName() const { return NatalBasics.FirstName; }
  void setNatalFirstName(const std::string& v);
  const std::string& getNatalLastName() const { return NatalBasics.LastName; }
  void setNatalLastName(const std::string& v);
  const std::string& getNatalSex() const { return NatalBasics.Sex; }
  void setNatalSex(const std::string& v);
  const std::string& getNatalComment() const { return NatalBasics.Comment; }
  void setNatalComment(const std::string& v);
  const std::string& getProgFirstName() const { return ProgBasics.FirstName; }
  void setProgFirstName(const std::string& v);
  const std::string& getProgLastName() const { return ProgBasics.LastName; }
  void setProgLastName(const std::string& v);
  const std::string& getProgSex() const { return ProgBasics.Sex; }
  void setProgSex(const std::string& v);
  const std::string& getProgComment() const { return ProgBasics.Comment; }
  void setProgComment(const std::string& v);

  // -- Texts built from the record --
  static std::string _GetStrChartTypeLetter(TChartType t);
  static std::string _GetStrChartTypeLetters(TChartType t);
  static std::string _GetStrForeignHouse(TChartType t, bool show);
  static std::string _GetStrOccurenceTypeLetters(TOccurenceObjType t);
  static bool _IsOccurenceIngressType(TOccurenceObjType t);
  std::string GetSimpleChartTypeStr(TChartType t, bool omitNatal, bool shortPrefix) const;
  std::string GetChartTypeStr(bool omitNatal) const;
  std::string GetAllNamesP(bool firstNameFirst) const;
  void StrcatTwoPersonCompositeName();
  void StrcatCompositeName();
  static std::string PersonInfoAsSingleLine(const std::string& prefix, const TChartInfo* chart,
                                            int dateFormat, char dateSeparator,
                                            char timeSeparator);
  std::string GetAllNamesPWithDT(int dateFormat, char dateSeparator, char timeSeparator,
                                 bool withDayName, bool firstNameFirst) const;
  std::string GetFullChartDataString(int dateFormat, char dateSeparator, char timeSeparator,
                                     bool withDayName) const;
  std::string GetShortBaseDate() const;
  std::string GetShortBaseDate(int format, char separator) const;
  std::string GetLongBaseDate() const;
  std::string GetLongBaseDate(int format, char dateSeparator, char timeSeparator,
                              bool shortHourWord) const;
  std::string GetLongProgDate(int format, char dateSeparator, char timeSeparator,
                              bool flag) const;
  std::string GetDateStr(int format, char separator) const;
  std::string GetDateFullStr() const;
  std::string GetTimeStr(char separator) const;
  std::string GetTimeStr(char separator, bool withSeconds) const;
  std::string GetDayOfWeekName(bool abbreviated) const;

  // -- Chain of further chart inputs --
  TChartInfo* getNextChartInfo() const { return NextChartInfo; }
  void setNextChartInfo(TChartInfo* c);
  TChartInfo* getPrevChartInfo() const { return PrevChartInfo; }
  void setPrevChartInfo(TChartInfo* c) { PrevChartInfo = c; }
  void InsertChartInfoIntoChain(TChartInfo* c);
  // Unlinks this record from its chain and destroys it.
  void RemoveChartFromChain();
  // Destroys every record linked after this one, last first.
  void ClearChartInfosChain();
  int GetSimpleChainCount() const;
  // True when c is this record or linked anywhere in this record's chain.
  bool IsInSameChain(const TChartInfo* c) const;
  bool UpdateChartInList(TChartInfo* updated);
  static bool UpdateNatalData(TChartInfo* updated, TChartInfo* target);
  static bool UpdateProgressData(TChartInfo* updated, TChartInfo* target);

  // -- The parts (read and written directly by the computation code) --
  TCInfoPartComput ComputPart;
  TCInfoPartBasics NatalBasics;
  TCInfoPartBasics ProgBasics;
  TCInfoPartBasics CurrentBasics;
  TCInfoPartPlace PlacePart;
  TCInfoPartNatal NatalPart;
  TCInfoPartProgress ProgPart;
  // The computation option as the drawings read it: composite charts compute their own axes.
  bool& UseCompositeAxes = ComputPart.UseCompositeAxes;

 private:
  void StepTarget(int field, double amount);
  void RecomputeIfProgressed();
  void PartDateFromJulian(TCInfoPartNatal& part);
  void ClampLatitude();
  void WrapLongitude();
  bool SecondsInCoords() const;
  void MirrorBasics(std::string TCInfoPartBasics::*field, const std::string& v);

  TGeneralChartType GeneralChartType = gctSingle;
  TChartType ChartType = ctNatal;
  TChartType SecondaryChartType = -1;
  bool IsSubTypeForPlace = true;
  double ChartJD = 0.0;
  int Zapis = 0;
  int ChartIndex = -1;
  int ChartIndexOriginDB = -1;
  int ParentChartIndex = -1;
  int ParentChartIndexOrigin = -1;
  bool AutoChangeChart = false;
  bool UpdateLocked = false;
  TStorageChartType StorageChartType = 0;
  bool MarkedForDynamicChange = false;
  double EstimatedErrorBefore = 0.5;
  double EstimatedErrorAfter = 0.5;
  TChartInfo* PrevChartInfo = nullptr;
  TChartInfo* NextChartInfo = nullptr;
  bool RefreshLater = false;
  int RecChangedForRecompute = 1;
  TRoundTimeValue RoundTimeValue = rv_RoundAutomatic;
  int TimeZoneIdx = -1;
  std::vector<IChartInfoObserver*> ArrayChartObjects;
  TChartData* OwnerChartData = nullptr;
  std::unique_ptr<TCalendarUtil> CalUtil;
};
