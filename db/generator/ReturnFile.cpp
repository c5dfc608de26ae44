// The demo bank return (the return provider's format, see
// platform/providers/TnTesDPGerarRetorno.h): what the bank paid in December
// of the last year on office 1's Itaú account. Worked out from the rows
// already written, without drawing from the random stream, so the rest of
// the demo stays as it is.
//
// Its lines: every open title of the account, what is left of it paid in
// December (late ones, those due before December and every third one due in
// it, with a 2% fine and 1% a month of interest; those due after December
// early with a 2% discount), each with its tariff; then the
// account's last open title as a tariff-only line, its last settled title
// paid again, an our-number the account never issued and the first paid title
// repeated. Open titles grow with the clients, so scale N holds about N times
// as many.
#include "Generator.h"
#include "Support.h"

#include <soci/soci.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

namespace nrw::demo {

namespace {

constexpr int kOffice = 1;
constexpr int kAccount = 3;

std::string Amount(Cents c) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld,%02lld", c / 100, c % 100);
  return buf;
}

std::string Date(int days) {
  const Civil c = CivilOf(days);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", c.d, c.m, c.y);
  return buf;
}

int DayOf(const std::tm &t) { return DayNumber(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday); }

struct Title {
  long long number;
  Cents open; // what is left to pay
  int due;
};

std::string Line(long long number, int date, Cents paid, Cents interest, Cents fine, Cents discount, Cents tariff) {
  return std::to_string(number) + ";" + Date(date) + ";" + Amount(paid) + ";" + Amount(interest) + ";" + Amount(fine) +
         ";" + Amount(discount) + ";" + Amount(tariff) + "\n";
}

} // namespace

std::string ReturnFileText(soci::session &session, const Options &options) {
  const int year = options.lastYear;
  const int december = DayNumber(year, 12, 1), end = DayNumber(year, 12, 31);
  const std::string account = std::to_string(kAccount), office = std::to_string(kOffice);

  std::vector<Title> open;
  soci::rowset<soci::row> rows =
      (session.prepare
       << "select cr.NOSSONUMERO, cast((cr.VALORCR - coalesce((select sum(coalesce(r.VALORRCTOCR, 0) + "
          "coalesce(r.DESCONTORCTOCR, 0)) "
          "from CONTARECEBIDA r where r.CODIGOESCRIT = cr.CODIGOESCRIT and r.NUMERODCTOCR = cr.NUMERODCTOCR), 0)) "
          "* 100 as bigint), cr.DATAVCTOCR from CONTARECEBER cr "
          "where cr.CODIGOESCRIT = " +
              office + " and cr.CODIGOCAIXACONTA = " + account +
              " and cr.STATUSCR <> 3 and cr.NOSSONUMERO is not null order by cr.NOSSONUMERO");
  for (const soci::row &r : rows)
    open.push_back({r.get<int>(0), r.get<long long>(1), DayOf(r.get<std::tm>(2))});

  std::string text = "CAIXA;" + account + "\n";
  // The last open title only had its tariff charged.
  const bool tariffOnly = open.size() >= 2;
  const size_t paid = open.size() - (tariffOnly ? 1 : 0);
  std::string first;
  for (size_t i = 0; i < paid; ++i) {
    const Title &t = open[i];
    const Cents tariff = 150 + static_cast<Cents>(i % 5) * 50;
    std::string line;
    // Late when due before December, and every third one due in it a week after.
    int date = t.due < december                                 ? NextBusinessDay(december + static_cast<int>(i % 20))
               : t.due <= end && i % 3 == 1 && t.due + 7 <= end ? t.due + 7
                                                                : t.due;
    if (date > end) {
      date = std::min(end, NextBusinessDay(DayNumber(year, 12, 10) + static_cast<int>(i % 15)));
      const Cents discount = Percent(t.open, 0.02);
      line = Line(t.number, date, t.open - discount, 0, 0, discount, tariff);
    } else if (date > t.due) {
      line =
          Line(t.number, date, t.open, Percent(t.open, 0.01 * (date - t.due) / 30.0), Percent(t.open, 0.02), 0, tariff);
    } else {
      line = Line(t.number, date, t.open, 0, 0, 0, tariff);
    }
    if (i == 0)
      first = line;
    text += line;
  }
  if (tariffOnly)
    text += Line(open.back().number, end, 0, 0, 0, 0, 450);

  long long settled = 0, last = 0;
  Cents settledValue = 0;
  soci::indicator none = soci::i_ok;
  session << "select first 1 NOSSONUMERO, cast(VALORCR * 100 as bigint) from CONTARECEBER where CODIGOESCRIT = " +
                 office + " and CODIGOCAIXACONTA = " + account +
                 " and STATUSCR = 3 and NOSSONUMERO is not null order by NOSSONUMERO desc",
      soci::into(settled, none), soci::into(settledValue);
  if (session.got_data() && none == soci::i_ok)
    text += Line(settled, DayNumber(year, 12, 15), settledValue, 0, 0, 0, 250);
  session << "select coalesce(max(NOSSONUMERO), 0) from CONTARECEBER where CODIGOCAIXACONTA = " + account,
      soci::into(last);
  text += Line(last + 1000, DayNumber(year, 12, 15), 12345, 0, 0, 0, 250);
  text += first; // the bank sent the first payment twice
  return text;
}

} // namespace nrw::demo
