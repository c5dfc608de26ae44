#include "Generator.h"

#include "Collection.h"
#include "Logo.h"
#include "Support.h"
#include "TableWriter.h"
#include "Tables.h"
#include "calc/CalcularDataVencimento.h"

#include <soci/soci.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace nrw::demo {

namespace {

// A tax falls due on `day` or, when that is no working day, on the working
// day before it: the rule of the tax slips' due dates (weekends and national
// holidays). TDateTime counts days from 30/12/1899, DayNumber from 1970.
int TaxDueDate(int day) {
  constexpr int k1970 = 25569;
  return static_cast<int>(DiaUtilAnterior(day + k1970)) - k1970;
}

// Column lists, one per table, in the order the rows below give their values.
namespace cols {
constexpr const char *Empresa = "CODIGOEMPRESA, NOMEEMPRESA, LOGOTIPOEMPRESA";
constexpr const char *Estab = "CODIGOEMPRESA, CODIGOESTAB, NOMEESTAB, TIPOINSCR, INSCRFEDERAL, INSCRESTAD, INSCRMUNIC, "
                              "CODIGOTIPOLOGRAD, ENDERECOESTAB, NUMENDERESTAB, COMPLENDERESTAB, BAIRROENDERESTAB, "
                              "CEPENDERESTAB, CODIGOMUNIC, SIGLAESTADO, DDDFONE, NUMEROFONE, EMAIL, PAGINAINTERNET, "
                              "CODIGOTABFERIADO";
constexpr const char *Pessoa = "CODIGOPESSOAFIN, NOME, TIPOINSCFEDERAL, INSCFEDERAL, CODIGOEMPRESA, CODIGOESTAB";
constexpr const char *Escritorio = "CODIGOESCRIT, CODIGOEMPRESA, CODIGOESTAB";
constexpr const char *CfgEscritorio =
    "CODIGOESCRIT, CODIGOIMPOSTOCOFINS, CODIGOIMPOSTOCSLL, CODIGOIMPOSTOINSS, CODIGOIMPOSTOIRRF, "
    "CODIGOIMPOSTOPIS, CODIGOIMPOSTOPISCOFINSCSLL, DEDUZIRRESSARCIMENTOS, DESCRPADRAOSERVICOS, "
    "SOMARDESCONTOS, VARIACAOIMPOSTOINSS";
constexpr const char *Endereco = "CODIGOENDERECO, CODIGOTIPOLOGRAD, LOGRADOURO, COMPLEMENTO, BAIRRO, CEP, CODIGOMUNIC, "
                                 "SIGLAESTADO";
constexpr const char *PessoaEndereco = "CODIGOPESSOAFIN, CODIGOENDERECO, NRENDERECO, PADRAO";
constexpr const char *Socio = "CODIGOEMPRESA, CODIGOSOCIO, NOMESOCIO, TIPOINSCR, INSCRFEDERAL, DATANASC, EMAIL";
constexpr const char *CfgEmpresa = "CODIGOEMPRESA, CONTADORRESPPREENCHFEDERAL, SOCIORESPCNPJ";
constexpr const char *Cliente = "CODIGOCLIENTE, CODIGOEMPRESA, CODIGOPESSOA, RAZAOSOCIALCLIENTE, NOMEFANTASIACLIENTE, "
                                "TIPOINSCR, INSCRFEDERAL, IRRF, LOGRADCLIENTE, ENDERECOCLIENTE, NUMENDERCLIENTE, "
                                "COMPLENDERCLIENTE, BAIRROENDERCLIENTE, CEPENDERCLIENTE, CODIGOMUNIC, SIGLAESTADO, "
                                "DDDFONECLIENTE, NUMEROFONECLIENTE, DATAINICIOATIVCLIENTE, DATABAIXACLIENTE";
constexpr const char *ClienteCobranca =
    "CODIGOCLIENTE, LOGRADCOBRANCA, ENDERECOCOBRANCA, NUMENDERCOBRANCA, COMPLENDERCOBRANCA, "
    "BAIRROENDERCOBRANCA, CEPENDERCOBRANCA, CODIGOMUNIC, SIGLAESTADO";
constexpr const char *Contrato = "CODIGOESCRIT, CODIGOCLIENTE, CODIGOCAIXACONTA, DIAVCTO, DATABAIXACLIENTE";
constexpr const char *Fixo = "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, CODIGOMOEDA, VALORSERVICOFIXO, "
                             "VALORANTERIORSERVICO, COMPETINICIALVALID, COMPETFINALVALID, COMPETULTIMOREAJUSTE, "
                             "TEMPOREAJUSTE";
constexpr const char *Nota =
    "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOCLIENTE, DATAEMISSAONS, DATABASENS, PERIODONOTA, "
    "VISTAPRAZO, CANCELADANS, IMPRESSANS, VALORSERVICO, VALORBRUTO, VALORBONIF, VALORLIQUIDO, "
    "VALORISS, VALORISSRETIDO, VALORINSS, VALORIRRF, VALORPIS, VALORCOFINS, VALORCSLL, BASEIRRF, "
    "BASEPIS, BASECOFINS, BASECSLL, OBSERVNOTA, CODIGOCAIXACONTA";
constexpr const char *NotaComplem = "CODIGOESCRIT, SERIENS, NUMERONS, NFSENUMERO";
constexpr const char *NotaItem =
    "CODIGOESCRIT, SERIENS, NUMERONS, CODIGOSERVICOESCRIT, CODIGOMUNICIPAL, QTDADESERVNOTAITEM, "
    "VALORUNITSERVNOTAITEM, VALORTOTALSERVNOTAITEM, OBSSERVNOTAITEM";
constexpr const char *Variavel =
    "CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR, VALORTOTALSERVVAR, SERIENS, "
    "NUMERONS, VALORUNITSERVVAR, QTDADESERVVAR";
constexpr const char *BaseImpDet =
    "CODIGOESCRIT, CODIGOCLIENTE, SERIENS, NUMERONS, SERIENSDET, NUMERONSDET, TIPOIMPOSTO";
constexpr const char *Receber =
    "CODIGOESCRIT, NUMERODCTOCR, CODIGOCLIENTE, SERIENS, NUMERONS, DATAEMISSAOCR, DATAVCTOCR, "
    "VALORCR, STATUSCR, CODIGOCAIXACONTA, OBSERVCR, NOSSONUMERO";
constexpr const char *Recebida =
    "CODIGOESCRIT, NUMERODCTOCR, SEQCR, DATARCTOCR, VALORRCTOCR, DESCONTORCTOCR, JURORCTOCR, "
    "MULTARCTOCR, VALORTARIFA, VALORDEVOLVER, DATADEVVALOR, CODIGOSERVICOESCRITDEV, ORIGEMDADO, "
    "OBSERVRCTO, CODIGOCAIXACONTA";
constexpr const char *Acerto = "CODIGOESCRIT, CODIGOACERTO, DATAACERTO, VALORACERTO";
constexpr const char *AcertoCx =
    "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, CODIGORECEBERCAB, ORIGEMCAIXA, TIPOMOVCAIXA, "
    "VALORCAIXA";
constexpr const char *AcertoCxCr = "CODIGOESCRIT, CODIGOACERTO, NUMERODCTOCR, SEQCR";
constexpr const char *AcertoCxNota = "CODIGOESCRIT, CODIGOACERTO, CODIGOCAIXA, SERIENS, NUMERONS, SEQCR, DATARCTOCR";
constexpr const char *Controle =
    "CHAVECONTROLEIMPOSTO, CODIGOEMPRESA, CODIGOESTAB, CODIGOIMPOSTO, VARIACAOIMPOSTO, "
    "DATAINICIALAPURACAO, DATAFINALAPURACAO, DATAVCTOIMPOSTO, VALORIMPOSTO, STATUSIMPOSTO, "
    "OBSERVIMPOSTOCONTROLE";
constexpr const char *Baixa = "CHAVECONTROLEIMPOSTO, DATAPGTOIMPOSTO, VALORPGTOIMPOSTO, OBSERVIMPOSTOBAIXA";
constexpr const char *Cotacao = "CODIGOMOEDA, DATACOTACAO, VALORCOTACAO";
} // namespace cols

// Inserts through one prepared statement per table and commits every few
// thousand rows, which keeps large scales fast.
class Writer {
public:
  explicit Writer(soci::session &session) : session_(session) {}

  void put(const char *table, const char *columns, const DbRow &row) {
    auto &writer = writers_[table];
    if (!writer)
      writer = std::make_unique<TableWriter>(session_, table, columns);
    writer->insert(row);
    ++counts[table];
    if (++pending_ >= 20000)
      commit();
  }
  void commit() {
    session_.commit();
    pending_ = 0;
  }
  // One statement of its own, after what was written so far.
  void exec(const std::string &sql) {
    commit();
    session_ << sql;
  }

  RowCounts counts;

private:
  soci::session &session_;
  std::map<std::string, std::unique_ptr<TableWriter>> writers_;
  long pending_ = 0;
};

enum class Payer { Punctual, Late, Partial, Defaulter };

struct Client {
  int code = 0; // person, client and company code
  int company = 0;
  bool person = false; // CPF instead of CNPJ
  bool withholds = false;
  bool issRetained = false;
  Payer payer = Payer::Punctual;
  Cents turnover = 0; // monthly, for its tax obligations
  int discharge = -1; // day number, or -1 when active
};

struct AccumulatedInvoice {
  int number;
  Cents base;
};

struct Contract {
  int office = 0;
  size_t client = 0; // index into clients
  int account = 0;
  int dueDay = 10;
  int start = 0;     // first month billed (day number of its first day)
  int end = -1;      // last month billed, -1 for none
  bool cash = false; // pays cash invoices
  Cents fee2024 = 0, fee2025 = 0;
  int feeCurrency = 0; // 0 local; 2 minimum wages
  Cents payroll = 0;   // 0: no payroll service
  Cents bookkeeping = 0;
  // Overpayments to return through the next invoice: receipt date and value.
  std::vector<std::pair<int, Cents>> credits;
  std::vector<AccumulatedInvoice> irrfPending, pccPending;
};

struct OfficeState {
  std::string series;
  int nextInvoice = 1;
  int nextNfse = 1;
  int nextSettlement = 1;
  int nextPayable = 1;
  int nextReceipt = 1;
};

constexpr int kOfficeCount = static_cast<int>(kOffices.size());

class Generator {
public:
  Generator(soci::session &session, const Options &options) : out_(session), options_(options), rnd_(options.seed) {
    end_ = DayNumber(options.lastYear, 12, 31);
  }

  RowCounts run() {
    referenceTables();
    offices();
    currencies();
    clients();
    billing();
    withholdingStatements();
    obligations();
    payables();
    fixedServicesInCurrencies();
    pendingVariableServices();
    officeLogos();
    landlordReceipts();
    out_.commit();
    return out_.counts;
  }

private:
  Writer out_;
  Options options_;
  Random rnd_;
  int end_ = 0;
  std::vector<Client> clients_;
  std::vector<Contract> contracts_;
  OfficeState office_[kOfficeCount + 1];
  std::map<int, long> nossoNumero_;  // per cash account
  std::map<int, Cents> minimumWage_; // month's first day → value
  int nextTaxKey_ = 1;
  int nextAddress_ = 1;
  // Withheld amounts per client and month, declared by the client afterwards.
  std::map<std::pair<size_t, int>, std::pair<Cents, Cents>> withheld_;

  const Account &accountOf(int code) const {
    for (const Account &a : kAccounts)
      if (a.code == code)
        return a;
    return kAccounts[0];
  }

  std::string phone() {
    char buf[32];
    const long number = rnd_.range(0, 9999);
    const long exchange = rnd_.range(3000, 9999);
    std::snprintf(buf, sizeof buf, "%ld-%04ld", exchange, number);
    return buf;
  }

  std::string cep(const Town &t) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%05d%03ld", t.cepPrefix, rnd_.range(0, 999));
    return buf;
  }

  std::string personName() {
    const std::string last = rnd_.pick(kSurnames);
    const std::string middle = rnd_.pick(kSurnames);
    const std::string first = rnd_.pick(kFirstNames);
    return first + " " + middle + " " + last;
  }

  void referenceTables() {
    for (const StreetType &t : kStreetTypes)
      out_.put("TIPOLOGRADOURO", "CODIGOTIPOLOGRAD, DESCRTIPOLOGRAD", {t.code, t.word});
    for (const Town &t : kTowns)
      out_.put("MUNICIPIO", "CODIGOMUNIC, SIGLAESTADO, CODIGOMUNICIPIO, NOMEMUNIC", {t.code, t.uf, t.ibge, t.name});
    for (const Service &s : kServices)
      out_.put("SERVICOESCRIT", "CODIGOSERVICOESCRIT, DESCRSERVICOESCRIT, TIPOSERVICO, CODIGOCAIXAPLANO",
               {s.code, s.description, s.type, s.plan});
    for (const FederalService &s : kFederalServices)
      out_.put("SERVICOMUNICIPAL", "ID, CODIGO, DESCRICAO, TIPO", {s.id, s.code, s.description, s.type});
    for (const Tax &t : kTaxes)
      out_.put("IMPOSTO", "CODIGOIMPOSTO, VARIACAOIMPOSTO, DESCRIMPOSTO", {t.code, t.variation, t.description});
    for (const Account &a : kAccounts) {
      // Bank accounts collect 1% a month of interest and a 2% fine; cash none.
      const CollectionAccount *c = CollectionOf(a.code);
      out_.put("CAIXACONTA",
               "CODIGOCAIXACONTA, DESCRCAIXACONTA, CODIGOBANCO, PERCJUROMESCAIXACONTA, PERCMULTACAIXACONTA, "
               "NUMEROAGENCIA, DIGITOAGENCIA, NUMEROCONTA, DIGITOCONTA, CODIGOCEDENTE, POSTOBENEFICIARIO, "
               "CARTEIRA",
               {a.code, a.description, a.bank ? DbValue(a.bank) : DbValue(), a.bank ? DbValue(1.0) : DbValue(),
                a.bank ? DbValue(2.0) : DbValue(), c ? DbValue(c->agency) : DbValue(), c ? c->agencyDigit : nullptr,
                c ? DbValue(c->number) : DbValue(), c ? c->digit : nullptr, c ? c->beneficiary : nullptr,
                c ? c->post : nullptr, c ? c->portfolio : nullptr});
    }
    banks();
    for (const PayableAccount &a : kPayableAccounts)
      out_.put("ZOLCONTA", "CODIGOCONTA, DESCRCONTA", {a.code, a.description});
    for (size_t i = 0; i < kAccountants.size(); ++i)
      out_.put("CONTADOR", "CODIGOCONT, NOMECONT", {static_cast<int>(i + 1), kAccountants[i]});
    out_.put("OPCAOSISTEMA", "CHAVE, VENCIMENTOIRRF, VENCIMENTOPISCOFINSCSLL", {1, 1, 0});
    for (size_t i = 0; i < kSuppliers.size(); ++i) {
      const int code = 501 + static_cast<int>(i);
      out_.put("PESSOAFINANCEIRO", cols::Pessoa,
               {code, kSuppliers[i], 2, Cnpj(rnd_.range(10000000, 99999999), 1), nullptr, nullptr});
      address(code, rnd_.pick(kTowns), true);
    }
  }

  // The banks, from constants.
  void banks() {
    for (const Bank &b : kBanks)
      out_.put("BANCO", "CODIGOBANCO, NOMEBANCO", {b.code, b.name});
  }

  // An ENDERECO row and its PESSOAENDERECO link.
  void address(int person, const Town &town, bool standard) {
    const int code = nextAddress_++;
    out_.put("ENDERECO", cols::Endereco,
             {code, rnd_.pick(kStreetTypes).code, rnd_.pick(kStreetNames), rnd_.pick(kComplements),
              rnd_.pick(kNeighbourhoods), cep(town), town.code, town.uf});
    out_.put("PESSOAENDERECO", cols::PessoaEndereco,
             {person, code, std::to_string(rnd_.range(10, 3999)), standard ? 1 : 0});
  }

  void estab(int company, int number, const std::string &name, int inscrType, const std::string &inscr,
             const Town &town, const char *email, const char *site) {
    out_.put("ESTAB", cols::Estab,
             {company,
              number,
              name,
              inscrType,
              inscr,
              inscrType == 2 ? DbValue(std::to_string(rnd_.range(100000000, 999999999))) : DbValue(),
              std::to_string(rnd_.range(1000000, 9999999)),
              rnd_.pick(kStreetTypes).code,
              rnd_.pick(kStreetNames),
              std::to_string(rnd_.range(10, 3999)),
              rnd_.pick(kComplements),
              rnd_.pick(kNeighbourhoods),
              cep(town),
              town.code,
              town.uf,
              town.ddd,
              phone(),
              email ? DbValue(email) : DbValue(),
              site ? DbValue(site) : DbValue(),
              1});
  }

  void offices() {
    static const char *series[] = {"", "A", "1", "NFE"};
    for (const Office &o : kOffices) {
      const Town &town = kTowns[static_cast<size_t>(o.town)];
      const std::string cnpj = Cnpj(rnd_.range(10000000, 99999999), 1);
      out_.put("EMPRESA", cols::Empresa, {o.code, o.name, o.code == 1 ? DbValue(OfficeLogo()) : DbValue()});
      estab(o.code, 1, o.name, 2, cnpj, town, o.email, o.site);
      out_.put("PESSOAFINANCEIRO", cols::Pessoa, {o.code, o.name, 2, cnpj, o.code, 1});
      out_.put("ESCRITORIO", cols::Escritorio, {o.code, o.code, 1});
      // The third office has no combined PIS/COFINS/CSLL code, and is the
      // one that hands its invoices to the fiscal module under a standard
      // description instead of their items.
      out_.put("CFGESCRITORIO", cols::CfgEscritorio,
               {o.code, 5960, 5987, 2631, 1708, 5979, o.code == 3 ? DbValue() : DbValue(5952), o.code == 2 ? 0 : 1,
                o.code == 3 ? DbValue("Serviços contábeis prestados no período") : DbValue(), o.code == 1 ? 1 : 0, 1});
      address(o.code, town, true);
      address(o.code, town, false);
      for (int p = 1; p <= 2; ++p) {
        const std::string name = personName();
        const std::string cpf = Cpf(rnd_.range(100000000, 999999999));
        const int day = static_cast<int>(rnd_.range(1, 28));
        const int month = static_cast<int>(rnd_.range(1, 12));
        const int year = static_cast<int>(rnd_.range(1955, 1990));
        out_.put("SOCIO", cols::Socio, {o.code, p, name, 1, cpf, Iso(DayNumber(year, month, day)), o.email});
      }
      out_.put("CFGEMPRESACAD", cols::CfgEmpresa, {o.code, o.code == 3 ? 2 : 1, 1});
      office_[o.code].series = series[o.code];
    }
  }

  void currencies() {
    for (const Currency &c : kCurrencies)
      out_.put("MOEDA", "CODIGOMOEDA, NOMEMOEDA, NUMERODECIMAL, TIPOCOTACAO",
               {c.code, c.name, c.decimals, c.quoteType});
    // Dollar: a business-day random walk.
    double dollar = 4.8523;
    for (int day = DayNumber(options_.firstYear, 1, 1); day <= end_; ++day) {
      if (Weekday(day) == 0 || Weekday(day) == 6)
        continue;
      dollar = std::clamp(dollar + (rnd_.unit() - 0.49) * 0.06, 4.60, 6.30);
      out_.put("COTACAO", cols::Cotacao,
               {1, Iso(day), static_cast<double>(static_cast<long>(dollar * 10000 + 0.5)) / 10000});
    }
    // Minimum wage: quoted on each month's first day.
    for (int y = options_.firstYear; y <= options_.lastYear; ++y) {
      const Cents wage = y <= 2024 ? 141200 : 151800;
      for (int m = 1; m <= 12; ++m) {
        minimumWage_[DayNumber(y, m, 1)] = wage;
        out_.put("COTACAO", cols::Cotacao, {2, Iso(DayNumber(y, m, 1)), Money(wage)});
      }
    }
    // Yearly index: quoted on 1 January.
    double index = 0.9645;
    for (int y = options_.firstYear - 1; y <= options_.lastYear; ++y) {
      out_.put("COTACAO", cols::Cotacao, {3, Iso(DayNumber(y, 1, 1)), index});
      index = static_cast<double>(static_cast<long>(index * 1.0383 * 1e6 + 0.5)) / 1e6;
    }
  }

  void clients() {
    const int count = 36 * options_.scale;
    const int first = DayNumber(options_.firstYear, 1, 1);
    for (int i = 0; i < count; ++i) {
      Client c;
      c.code = 1001 + i;
      c.company = 100 + i;
      c.person = rnd_.chance(0.1);
      c.withholds = !c.person && rnd_.chance(0.25);
      c.issRetained = c.withholds && rnd_.chance(0.3);
      const double p = rnd_.unit();
      c.payer = p < 0.55 ? Payer::Punctual : p < 0.8 ? Payer::Late : p < 0.9 ? Payer::Partial : Payer::Defaulter;
      c.turnover = rnd_.range(500000, 40000000);
      if (rnd_.chance(0.06)) {
        const int day = static_cast<int>(rnd_.range(1, 28));
        const int month = static_cast<int>(rnd_.range(2, 11));
        c.discharge = DayNumber(options_.lastYear, month, day);
      }

      const Town &town = rnd_.pick(kTowns);
      std::string name, fantasy, inscr;
      const std::string surname = rnd_.pick(kSurnames);
      if (c.person) {
        const std::string last = rnd_.pick(kSurnames);
        const std::string first = rnd_.pick(kFirstNames);
        name = first + " " + surname + " " + last;
        fantasy = name;
        inscr = Cpf(rnd_.range(100000000, 999999999));
      } else {
        const std::string trade = rnd_.pick(kTrades);
        if (rnd_.chance(0.5)) {
          name = trade + " " + surname + " " + rnd_.pick(kCompanySuffixes);
        } else {
          const std::string suffix = rnd_.pick(kCompanySuffixes);
          const std::string partner = rnd_.pick(kSurnames);
          name = surname + " & " + partner + " " + trade + " " + suffix;
        }
        fantasy = trade + " " + surname;
        inscr = Cnpj(rnd_.range(10000000, 99999999), 1);
      }
      const int started = first - static_cast<int>(rnd_.range(30, 3650));
      out_.put("PESSOAFINANCEIRO", cols::Pessoa, {c.code, name, c.person ? 1 : 2, inscr, c.company, 1});
      out_.put("EMPRESA", cols::Empresa, {c.company, name, nullptr});
      estab(c.company, 1, name, c.person ? 1 : 2, inscr, town, nullptr, nullptr);
      if (!c.person && rnd_.chance(0.1))
        estab(c.company, 2, name + " - Filial", 2, inscr.substr(0, 8) + "0002" + inscr.substr(12), rnd_.pick(kTowns),
              nullptr, nullptr);
      // Written once its contracts are known (activitySince); drawn here, in
      // the same order as always.
      DbRow cliente{c.code,
                    c.company,
                    c.code,
                    name,
                    fantasy.substr(0, 60),
                    c.person ? 1 : 2,
                    inscr,
                    c.withholds ? 1 : 0,
                    rnd_.pick(kStreetTypes).word,
                    rnd_.pick(kStreetNames),
                    std::to_string(rnd_.range(1, 4999)),
                    rnd_.pick(kComplements),
                    rnd_.pick(kNeighbourhoods),
                    cep(town),
                    town.code,
                    town.uf,
                    town.ddd,
                    phone(),
                    Iso(started),
                    c.discharge >= 0 ? DbValue(Iso(c.discharge)) : DbValue()};
      if (rnd_.chance(0.15)) {
        const Town &billing = rnd_.pick(kTowns);
        out_.put("CLIENTECOBRANCA", cols::ClienteCobranca,
                 {c.code, rnd_.pick(kStreetTypes).word, rnd_.pick(kStreetNames), std::to_string(rnd_.range(1, 4999)),
                  "Caixa Postal " + std::to_string(rnd_.range(100, 999)), rnd_.pick(kNeighbourhoods), cep(billing),
                  billing.code, billing.uf});
      }
      clients_.push_back(c);

      const int office = i % kOfficeCount + 1;
      contract(clients_.size() - 1, office);
      if (rnd_.chance(0.08))
        contract(clients_.size() - 1, office % kOfficeCount + 1);
      cliente[kClienteInicio] = Iso(activitySince(clients_.size() - 1, started));
      out_.put("CLIENTE", cols::Cliente, cliente);
    }
  }

  // The client's start of activity: the month its first contract starts when
  // that is after the first month of the data (a new client), else the date
  // drawn before the data begin. Draws nothing.
  static constexpr size_t kClienteInicio = 18; // DATAINICIOATIVCLIENTE in cols::Cliente
  int activitySince(size_t clientIndex, int started) const {
    int first = -1;
    for (auto k = contracts_.rbegin(); k != contracts_.rend() && k->client == clientIndex; ++k)
      if (first < 0 || k->start < first)
        first = k->start;
    return first > DayNumber(options_.firstYear, 1, 1) ? first : started;
  }

  void contract(size_t clientIndex, int office) {
    const Client &c = clients_[clientIndex];
    Contract k;
    k.office = office;
    k.client = clientIndex;
    std::vector<int> accounts;
    for (const Account &a : kAccounts)
      if (a.office == office)
        accounts.push_back(a.code);
    k.account = accounts[static_cast<size_t>(rnd_.range(0, static_cast<long>(accounts.size()) - 1))];
    static const int dueDays[] = {5, 10, 15, 20, 25};
    k.dueDay = dueDays[rnd_.range(0, 4)];
    k.cash = rnd_.chance(0.12);
    k.start = DayNumber(options_.firstYear, 1, 1);
    if (!rnd_.chance(0.85)) {
      const int month = static_cast<int>(rnd_.range(1, 12));
      const int year = static_cast<int>(rnd_.range(options_.firstYear, options_.lastYear));
      k.start = DayNumber(year, month, 1);
    }
    if (c.discharge >= 0) {
      const Civil d = CivilOf(c.discharge);
      k.end = DayNumber(d.y, d.m, 1);
      if (k.end < k.start)
        k.end = k.start;
    }
    k.fee2024 = rnd_.range(35, 450) * 1000;
    // Small fees of withholding clients stay under the withholding minimum, so
    // their bases are carried into a later invoice.
    if (c.withholds && rnd_.chance(0.3))
      k.fee2024 = rnd_.range(20, 60) * 1000;
    k.fee2025 = Percent(k.fee2024, 1.0383);
    if (rnd_.chance(0.1)) {
      k.feeCurrency = 2;                  // in minimum wages, two decimals
      k.fee2024 = rnd_.range(5, 30) * 10; // 0.50 … 3.00 wages
      k.fee2025 = k.fee2024;
    }
    k.payroll = rnd_.chance(0.5) ? rnd_.range(15, 120) * 1000 : 0;
    k.bookkeeping = rnd_.chance(0.3) ? rnd_.range(10, 60) * 1000 : 0;

    out_.put("SERVICOCONTRATO", cols::Contrato,
             {office, c.code, k.account, k.dueDay, c.discharge >= 0 ? DbValue(Iso(c.discharge)) : DbValue()});
    const std::string start = Iso(k.start);
    const DbValue finalValid = k.end >= 0 ? DbValue(Iso(k.end)) : DbValue();
    const bool adjusted = k.feeCurrency == 0 && k.start < DayNumber(options_.lastYear, 1, 1);
    out_.put("SERVICOFIXO", cols::Fixo,
             {office, c.code, kServiceFees, k.feeCurrency, Money(adjusted ? k.fee2025 : k.fee2024),
              adjusted ? DbValue(Money(k.fee2024)) : DbValue(), start, finalValid,
              adjusted ? DbValue(Iso(DayNumber(options_.lastYear, 1, 1))) : DbValue(), 12});
    if (k.payroll)
      out_.put("SERVICOFIXO", cols::Fixo,
               {office, c.code, kServicePayroll, 0, Money(k.payroll), nullptr, start, finalValid, nullptr, 12});
    if (k.bookkeeping) {
      // Bookkeeping was billed separately until mid-year, then folded into the fee.
      const int stop = DayNumber(options_.firstYear, 6, 1);
      const bool ends = k.start < stop && rnd_.chance(0.4);
      out_.put("SERVICOFIXO", cols::Fixo,
               {office, c.code, kServiceTax, 0, Money(k.bookkeeping), nullptr, start,
                ends ? DbValue(Iso(stop)) : finalValid, nullptr, 12});
      if (ends)
        k.bookkeeping = -k.bookkeeping; // negative: billed until `stop` only
    }
    contracts_.push_back(k);
  }

  // Fixed services beside the contracts' own, chosen by the contract's place
  // in the list (no draws): a consulting retainer in dollars, a tax-return
  // service in the yearly index with six decimals, a contractual bonus in
  // minimum wages and a punctuality discount (deductions, the latter without
  // an adjustment interval), the last three mostly starting during the last
  // year. They are listed, not billed.
  void fixedServicesInCurrencies() {
    for (size_t i = 0; i < contracts_.size(); ++i) {
      const Contract &k = contracts_[i];
      const int client = clients_[k.client].code;
      const DbValue finalValid = k.end >= 0 ? DbValue(Iso(k.end)) : DbValue();
      // A month of the last year when the contract runs then, else its own start.
      auto startIn = [&](int month) {
        const int day = DayNumber(options_.lastYear, month, 1);
        return day >= k.start && (k.end < 0 || day <= k.end) ? day : k.start;
      };
      if (i % 5 == 1)
        out_.put("SERVICOFIXO", cols::Fixo,
                 {k.office, client, kServiceHours, 1, 120.0 + static_cast<double>(i % 5) * 35.5, nullptr, Iso(k.start),
                  finalValid, nullptr, 12});
      if (i % 8 == 3)
        out_.put("SERVICOFIXO", cols::Fixo,
                 {k.office, client, kServiceIrpf, 3,
                  static_cast<double>(800000000 + static_cast<long>(i) * 7123457) / 1e6, nullptr,
                  Iso(i % 16 == 3 ? k.start : startIn(static_cast<int>(i / 8 % 12) + 1)), finalValid, nullptr, 12});
      if (i % 7 == 2)
        out_.put("SERVICOFIXO", cols::Fixo,
                 {k.office, client, kServiceBonus, 2, 0.25 + static_cast<double>(i % 3) * 0.05, nullptr,
                  Iso(startIn(static_cast<int>(i % 12) + 1)), finalValid, nullptr, 12});
      if (i % 10 == 7)
        out_.put("SERVICOFIXO", cols::Fixo,
                 {k.office, client, kServiceDiscount, 0, 25.0 + static_cast<double>(i % 4) * 12.5, nullptr,
                  Iso(startIn(static_cast<int>(i % 6) + 1)), finalValid, nullptr, nullptr});
    }
  }

  // Variable services entered and not billed yet (no invoice series): about
  // one contract in thirteen each month from March of the last year, hours of
  // consulting or a contract change by turns; and for each terminated
  // client, hours entered ten days after it left, which no invoice can take.
  // Chosen by the contract's place in the list (no draws).
  void pendingVariableServices() {
    for (size_t i = 0; i < contracts_.size(); ++i) {
      const Contract &k = contracts_[i];
      const Client &client = clients_[k.client];
      for (int m = 3; m <= 12; ++m) {
        const int month = DayNumber(options_.lastYear, m, 1);
        if ((i + static_cast<size_t>(m)) % 13 != 0 || month < k.start || (k.end >= 0 && month > k.end))
          continue;
        const int day = DayNumber(options_.lastYear, m, 5 + static_cast<int>(i % 20));
        if (client.discharge >= 0 && day >= client.discharge)
          continue;
        if (i % 2 == 0) {
          const int hours = 1 + static_cast<int>(i % 6);
          pendingVariable(k, kServiceHours, day, 18000, hours);
        } else {
          pendingVariable(k, kServiceContract, day, 120000 + static_cast<Cents>(i % 5) * 35000, 1);
        }
      }
      const int after = client.discharge + 10;
      if (client.discharge >= 0 && k.end >= 0 && after <= end_)
        pendingVariable(k, kServiceHours, after, 18000, 2 + static_cast<int>(i % 3));
    }
  }

  void pendingVariable(const Contract &k, int service, int day, Cents unit, int quantity) {
    out_.put("SERVICOVARIAVEL", cols::Variavel,
             {k.office, clients_[k.client].code, service, Iso(day), Money(unit * quantity), nullptr, nullptr,
              Money(unit), static_cast<double>(quantity)});
  }

  // A logo for each office company that has none yet: a small picture (a
  // 24-bit BMP of 16 x 8 pixels, a band of the office's colour over white).
  // Draws nothing.
  void officeLogos() {
    static const unsigned char colours[][3] = {{0x8B, 0x3A, 0x1E}, {0x1E, 0x6B, 0x2E}, {0x7A, 0x1E, 0x6B}};
    for (const Office &o : kOffices) {
      const unsigned char *c = colours[static_cast<size_t>(o.code - 1) % 3];
      std::string bmp = "BM";
      auto le = [&bmp](unsigned v, int bytes) {
        for (int i = 0; i < bytes; ++i)
          bmp += static_cast<char>((v >> (8 * i)) & 0xFF);
      };
      const unsigned width = 16, height = 8, data = width * height * 3;
      le(54 + data, 4), le(0, 4), le(54, 4);                       // file header
      le(40, 4), le(width, 4), le(height, 4), le(1, 2), le(24, 2); // info header
      le(0, 4), le(data, 4), le(2835, 4), le(2835, 4), le(0, 4), le(0, 4);
      for (unsigned y = 0; y < height; ++y) // bottom row first, BGR
        for (unsigned x = 0; x < width; ++x) {
          const bool band = y >= 2 && y <= 5 && x >= 1 && x <= 14;
          for (int k = 2; k >= 0; --k)
            bmp += static_cast<char>(band ? c[k] : 0xFF);
        }
      std::string hex;
      static const char digits[] = "0123456789ABCDEF";
      for (unsigned char b : bmp)
        hex += {digits[b >> 4], digits[b & 15]};
      out_.exec("update EMPRESA set LOGOTIPOEMPRESA = x'" + hex + "' where CODIGOEMPRESA = " + std::to_string(o.code) +
                " and LOGOTIPOEMPRESA is null");
    }
  }

  struct Item {
    int service;
    Cents value;
    double quantity = 1;
    const char *note = nullptr;
    int date = 0; // of a credit: the receipt that paid too much
  };

  void billing() {
    for (int y = options_.firstYear; y <= options_.lastYear; ++y) {
      for (int m = 1; m <= 12; ++m) {
        const int month = DayNumber(y, m, 1);
        for (Contract &k : contracts_) {
          if (month < k.start || (k.end >= 0 && month > k.end))
            continue;
          invoice(k, month);
        }
      }
    }
  }

  std::vector<Item> itemsFor(Contract &k, int month) {
    const Civil c = CivilOf(month);
    std::vector<Item> items;
    Cents fee = c.y <= 2024 ? k.fee2024 : k.fee2025;
    if (k.feeCurrency == 2)
      fee = k.fee2024 * minimumWage_[month] / 100;
    items.push_back({kServiceFees, fee});
    if (k.payroll)
      items.push_back({kServicePayroll, k.payroll});
    if (k.bookkeeping > 0 || (k.bookkeeping < 0 && month < DayNumber(options_.firstYear, 6, 1)))
      items.push_back({kServiceTax, k.bookkeeping > 0 ? k.bookkeeping : -k.bookkeeping});
    // Variable services, each also a SERVICOVARIAVEL row of the invoice.
    if (rnd_.chance(0.06))
      items.push_back({kServiceContract, rnd_.range(80, 250) * 1000});
    if (rnd_.chance(0.05)) {
      const long hours = rnd_.range(2, 12);
      items.push_back({kServiceHours, hours * 18000, static_cast<double>(hours)});
    }
    if ((c.m == 4 || c.m == 5) && (clients_[k.client].person || rnd_.chance(0.15)))
      items.push_back({kServiceIrpf, rnd_.range(25, 90) * 1000});
    if (rnd_.chance(0.15))
      items.push_back({rnd_.chance(0.7) ? kServiceFeesRefund : kServiceNotaryRefund, rnd_.range(3000, 25000), 1,
                       "Guias e taxas pagas pelo escritório"});
    // Deductions.
    if (clients_[k.client].payer == Payer::Punctual && rnd_.chance(0.2))
      items.push_back({kServiceDiscount, Percent(fee, 0.05)});
    if (c.m == 12 && rnd_.chance(0.3))
      items.push_back({kServiceBonus, Percent(fee, 0.1)});
    for (const auto &[date, value] : k.credits)
      items.push_back({kServiceCredit, value, 1, "Crédito de pagamento a maior", date});
    k.credits.clear();
    return items;
  }

  // A few companies withhold 11% INSS from the office's invoices (labour
  // supplied). Chosen by client code, without drawing, so every other row
  // keeps the draws it is made from.
  static bool withholdsInss(const Client &c) { return !c.person && c.code % 10 == 3; }

  static int serviceType(int code) {
    for (const Service &s : kServices)
      if (s.code == code)
        return s.type;
    return 1;
  }

  static bool isVariable(int code) {
    return code == kServiceContract || code == kServiceHours || code == kServiceIrpf || code == kServiceFeesRefund ||
           code == kServiceNotaryRefund || code == kServiceCredit;
  }

  void invoice(Contract &k, int month) {
    Client &client = clients_[k.client];
    OfficeState &office = office_[k.office];
    const int issue = NextBusinessDay(month + static_cast<int>(rnd_.range(0, 3)));
    const std::vector<Item> items = itemsFor(k, month);
    const bool cancelled = rnd_.chance(0.03);

    Cents billing = 0, refunds = 0, deductions = 0;
    for (const Item &it : items) {
      const int type = serviceType(it.service);
      (type == 1 ? billing : type == 2 ? refunds : deductions) += it.value;
    }
    const Cents gross = billing + refunds;
    const Cents base = std::max<Cents>(billing - deductions, 0);

    // A cancelled invoice is issued again right away under the next number.
    const int copies = cancelled ? 2 : 1;
    for (int copy = 0; copy < copies; ++copy) {
      const bool isCancelled = cancelled && copy == 0;
      const int number = office.nextInvoice++;
      const std::string &series = office.series;

      // Withholding: under the minimum, the base is carried to a later invoice
      // that lists the invoices it accumulated.
      Cents irrf = 0, pis = 0, cofins = 0, csll = 0, irrfBase = 0, pccBase = 0;
      std::vector<AccumulatedInvoice> irrfFrom, pccFrom;
      if (client.withholds && !isCancelled) {
        Cents b = base;
        for (const AccumulatedInvoice &a : k.irrfPending)
          b += a.base;
        if (Percent(b, 0.015) >= 1000) {
          irrf = Percent(b, 0.015);
          irrfBase = b;
          irrfFrom.swap(k.irrfPending);
        } else {
          k.irrfPending.push_back({number, base});
        }
        Cents pb = base;
        for (const AccumulatedInvoice &a : k.pccPending)
          pb += a.base;
        if (Percent(pb, 0.0465) >= 1000) {
          pis = Percent(pb, 0.0065);
          cofins = Percent(pb, 0.03);
          csll = Percent(pb, 0.01);
          pccBase = pb;
          pccFrom.swap(k.pccPending);
        } else {
          k.pccPending.push_back({number, base});
        }
      }
      const Cents iss = Percent(base, k.office == 3 ? 0.05 : 0.02);
      const Cents issRetained = client.issRetained && !isCancelled ? iss : 0;
      const Cents inss = withholdsInss(client) && !isCancelled ? Percent(base, 0.11) : 0;
      const Cents net = gross - deductions - irrf - pis - cofins - csll - issRetained - inss;
      const bool cash = k.cash;

      char period[16];
      const Civil comp = CivilOf(month - 1);
      std::snprintf(period, sizeof period, "%02d/%04d", comp.m, comp.y);
      const bool printed = issue < end_ - 45 || rnd_.chance(0.5);
      out_.put("SERVICONOTA", cols::Nota,
               {k.office,
                series,
                number,
                client.code,
                Iso(issue),
                Iso(DayNumber(comp.y, comp.m, 1)),
                period,
                cash ? 1 : 2,
                isCancelled ? "1" : "0",
                printed ? 1 : 0,
                Money(billing),
                Money(gross),
                Money(deductions),
                Money(net),
                Money(iss),
                Money(issRetained),
                Money(inss),
                Money(irrf),
                Money(pis),
                Money(cofins),
                Money(csll),
                irrf ? DbValue(Money(irrfBase)) : DbValue(Money(0)),
                pis ? DbValue(Money(pccBase)) : DbValue(Money(0)),
                pis ? DbValue(Money(pccBase)) : DbValue(Money(0)),
                pis ? DbValue(Money(pccBase)) : DbValue(Money(0)),
                isCancelled ? DbValue("Nota cancelada por erro de digitação") : DbValue(),
                cash ? DbValue(k.account) : DbValue()});
      // Electronic invoices from the second half of the first year.
      out_.put("SERVICONOTACOMPLEM", cols::NotaComplem,
               {k.office, series, number,
                issue >= DayNumber(options_.firstYear, 7, 1)
                    ? DbValue(std::to_string(options_.firstYear) + std::to_string(100000 + office.nextNfse++))
                    : DbValue()});
      for (const Item &it : items) {
        const Cents unit = static_cast<Cents>(static_cast<double>(it.value) / it.quantity + 0.5);
        out_.put("SERVICONOTAITEM", cols::NotaItem,
                 {k.office, series, number, it.service, 1719, it.quantity, Money(unit), Money(it.value),
                  it.note ? DbValue(it.note) : DbValue()});
      }
      for (const AccumulatedInvoice &a : irrfFrom)
        out_.put("SNBASEIMPDET", cols::BaseImpDet, {k.office, client.code, series, number, series, a.number, 3});
      for (const AccumulatedInvoice &a : pccFrom)
        out_.put("SNBASEIMPDET", cols::BaseImpDet, {k.office, client.code, series, number, series, a.number, 4});

      if (isCancelled) {
        // Now and then the receivable of a cancelled invoice was left behind.
        if (!cash && rnd_.chance(0.15))
          receivable(k, series, number, issue, net, 0, 1, "Título de nota cancelada");
        continue;
      }
      variableServices(k, items, series, number, issue);
      auto &w = withheld_[{k.client, month}];
      w.first += irrf;
      w.second += pis + cofins + csll;
      if (cash) {
        cashSettlement(k, series, number, issue, net, irrf + pis + cofins + csll + issRetained + inss);
      } else {
        int parts = 1;
        if (gross >= 150000 && items.size() > 2 && rnd_.chance(0.35))
          parts = static_cast<int>(rnd_.range(2, 3));
        Cents left = net;
        for (int p = 1; p <= parts; ++p) {
          const Cents share = p == parts ? left : net / parts;
          left -= share;
          receivable(k, series, number, issue, share, p, parts, nullptr,
                     p == 1 ? irrf + pis + cofins + csll + issRetained + inss : 0);
        }
      }
    }
  }

  void variableServices(Contract &k, const std::vector<Item> &items, const std::string &series, int number, int issue) {
    for (const Item &it : items) {
      if (!isVariable(it.service))
        continue;
      // A credit carries the date of the receipt it returns, which is how the
      // statements find it again; the other services are entered on the day
      // their invoice is issued.
      const Cents unit = static_cast<Cents>(static_cast<double>(it.value) / it.quantity + 0.5);
      out_.put("SERVICOVARIAVEL", cols::Variavel,
               {k.office, clients_[k.client].code, it.service, Iso(it.service == kServiceCredit ? it.date : issue),
                Money(it.value), series, number, Money(unit), it.quantity});
    }
  }

  void receivable(Contract &k, const std::string &series, int number, int issue, Cents value, int part, int parts,
                  const char *note, Cents withheld = 0) {
    const Client &client = clients_[k.client];
    std::string doc = series + std::to_string(number);
    if (parts > 1)
      doc += "-" + std::to_string(part);
    const Civil ic = CivilOf(issue);
    int due = DayNumber(ic.y, ic.m, std::min(k.dueDay, DaysInMonth(ic.y, ic.m)));
    if (due < issue + 3) {
      const int ny = ic.m == 12 ? ic.y + 1 : ic.y, nm = ic.m == 12 ? 1 : ic.m + 1;
      due = DayNumber(ny, nm, std::min(k.dueDay, DaysInMonth(ny, nm)));
    }
    for (int p = 1; p < part; ++p) {
      const Civil dc = CivilOf(due);
      const int ny = dc.m == 12 ? dc.y + 1 : dc.y, nm = dc.m == 12 ? 1 : dc.m + 1;
      due = DayNumber(ny, nm, std::min(k.dueDay, DaysInMonth(ny, nm)));
    }
    const Account &account = accountOf(k.account);
    const DbValue nosso = account.bank ? DbValue(++nossoNumero_[account.code]) : DbValue();

    // Receipts, by the client's habits; what falls after the last day stays open.
    struct Pay {
      int date;
      Cents value, discount = 0, fine = 0, interest = 0, refund = 0;
    };
    std::vector<Pay> pays;
    const bool orphan = note != nullptr;
    auto late = [&](int date, Cents principal) {
      Pay p{date, principal};
      const int days = date - due;
      if (days > 0) {
        p.fine = Percent(principal, 0.02);
        p.interest = Percent(principal, 0.01 * days / 30.0);
      }
      return p;
    };
    switch (orphan ? Payer::Punctual : client.payer) {
    case Payer::Punctual: {
      Pay p{due - static_cast<int>(rnd_.range(0, 5)), value};
      if (!orphan && rnd_.chance(0.03))
        p.refund = rnd_.range(5, 50) * 100;
      pays.push_back(p);
      break;
    }
    case Payer::Late:
      pays.push_back(rnd_.chance(0.3) ? Pay{due, value} : late(due + static_cast<int>(rnd_.range(3, 60)), value));
      break;
    case Payer::Partial: {
      const Cents first = Percent(value, 0.4 + 0.3 * rnd_.unit());
      pays.push_back({due, first});
      if (rnd_.chance(0.8))
        pays.push_back(late(due + static_cast<int>(rnd_.range(15, 45)), value - first));
      break;
    }
    case Payer::Defaulter:
      if (rnd_.chance(0.6))
        pays.push_back(late(due + static_cast<int>(rnd_.range(20, 120)), value));
      break;
    }
    if (!pays.empty() && pays[0].date <= end_ && account.bank && rnd_.chance(0.1) && pays[0].date <= due &&
        pays.size() == 1) {
      pays[0].discount = Percent(value, 0.02); // paid early by bank slip
      pays[0].value -= pays[0].discount;
    }

    Cents settled = 0;
    int seq = 0;
    std::vector<Pay> done;
    for (const Pay &p : pays) {
      if (p.date > end_)
        break;
      done.push_back(p);
      settled += p.value + p.discount;
    }
    const int status = settled >= value ? 3 : settled > 0 ? 2 : 1;
    out_.put("CONTARECEBER", cols::Receber,
             {k.office, doc, client.code, series, number, Iso(issue), Iso(due), Money(value), status, k.account,
              note        ? DbValue(note)
              : parts > 1 ? DbValue("Parcela " + std::to_string(part) + "/" + std::to_string(parts))
                          : DbValue(),
              nosso});
    for (const Pay &p : done) {
      ++seq;
      const Cents tariff = account.bank ? rnd_.range(150, 350) : 0;
      int origin = 1;
      DbValue devDate, devService;
      if (p.refund) {
        // Returned through the next invoice when one follows the receipt, else in cash.
        const Civil ic = CivilOf(issue);
        const int next = DayNumber(ic.m == 12 ? ic.y + 1 : ic.y, ic.m == 12 ? 1 : ic.m + 1, 1);
        if (p.date < next && next <= DayNumber(options_.lastYear, 12, 1) && (k.end < 0 || next <= k.end)) {
          origin = 4;
          k.credits.push_back({p.date, p.refund});
        } else {
          devDate = Iso(p.date + 10);
        }
        devService = kServiceCredit;
      }
      // What was received, the overpayment to return included.
      out_.put("CONTARECEBIDA", cols::Recebida,
               {k.office, doc, seq, Iso(p.date), Money(p.value + p.refund), Money(p.discount), Money(p.interest),
                Money(p.fine), Money(tariff), Money(p.refund), devDate, devService, origin,
                p.fine ? DbValue("Recebido com atraso") : DbValue(), k.account});
      settlement(k, p.date, p.value + p.interest + p.fine + p.refund, doc, seq, seq == 1 ? withheld : 0);
    }
    if (done.empty())
      tariffOnly(k, doc, due);
  }

  // A bank charges its tariff for a slip that went unpaid: a receipt of the
  // tariff alone, which settles nothing. Made from what is known, without
  // drawing, so every other row keeps the draws it is made from.
  void tariffOnly(const Contract &k, const std::string &doc, int due) {
    const int date = NextBusinessDay(due + 5);
    if (!accountOf(k.account).bank || clients_[k.client].payer != Payer::Defaulter || date > end_)
      return;
    out_.put("CONTARECEBIDA", cols::Recebida,
             {k.office, doc, 1, Iso(date), Money(0), Money(0), Money(0), Money(0), Money(450), Money(0), nullptr,
              nullptr, 1, "Tarifa de título não pago", k.account});
  }

  void settlement(Contract &k, int date, Cents received, const std::string &doc, int seq, Cents withheld) {
    OfficeState &office = office_[k.office];
    const int code = office.nextSettlement++;
    out_.put("ZOLACERTO", cols::Acerto, {k.office, code, Iso(date), Money(received + withheld)});
    out_.put("ZOLACERTOCX", cols::AcertoCx, {k.office, code, 1, doc, 1, 2, Money(received)});
    if (withheld)
      out_.put("ZOLACERTOCX", cols::AcertoCx, {k.office, code, 2, doc, 1, 1, Money(withheld)});
    out_.put("ZOLACERTOCXTESCR", cols::AcertoCxCr, {k.office, code, doc, seq});
  }

  void cashSettlement(Contract &k, const std::string &series, int number, int issue, Cents net, Cents withheld) {
    OfficeState &office = office_[k.office];
    const int code = office.nextSettlement++;
    out_.put("ZOLACERTO", cols::Acerto, {k.office, code, Iso(issue), Money(net + withheld)});
    out_.put("ZOLACERTOCX", cols::AcertoCx, {k.office, code, 1, nullptr, 3, 2, Money(net)});
    out_.put("ZOLACERTOCXTESSERVICONOTA", cols::AcertoCxNota, {k.office, code, 1, series, number, 1, Iso(issue)});
    if (withheld) {
      out_.put("ZOLACERTOCX", cols::AcertoCx, {k.office, code, 2, nullptr, 3, 1, Money(withheld)});
      out_.put("ZOLACERTOCXTESSERVICONOTA", cols::AcertoCxNota, {k.office, code, 2, series, number, 1, Iso(issue)});
    }
  }

  // The note of an obligation, from what is already known of it (draws nothing).
  static DbValue obligationNote(int tax, int status, size_t payments) {
    if (status == 3)
      return "Dispensada (sem movimento)";
    if (payments > 1)
      return "Pagamento em duas parcelas";
    if (tax == 1708 || tax == 5952)
      return "Retenções sobre notas fiscais";
    return DbValue();
  }

  // One tax obligation with its payments (some late, some in two parts).
  void obligation(int company, int tax, int variation, int from, int to, int due, Cents value) {
    const int key = nextTaxKey_++;
    int status = 1;
    std::vector<std::pair<int, Cents>> payments;
    if (due <= end_) {
      const double p = rnd_.unit();
      if (p < 0.05) {
        status = 3;
      } else if (p < 0.88) {
        status = 2;
        const int paid =
            rnd_.chance(0.85) ? due - static_cast<int>(rnd_.range(0, 4)) : due + static_cast<int>(rnd_.range(5, 40));
        if (rnd_.chance(0.1)) {
          payments.push_back({paid, value / 2});
          payments.push_back({paid + 30, value - value / 2});
        } else {
          payments.push_back({paid, value});
        }
      }
    }
    // Paid only when a payment falls within the data.
    if (status == 2 && (payments.empty() || payments.front().first > end_))
      status = 1;
    out_.put("IMPOSTOCONTROLE", cols::Controle,
             {key, company, 1, tax, variation, Iso(from), Iso(to), Iso(due), Money(value), status,
              obligationNote(tax, status, payments.size())});
    for (const auto &[date, amount] : payments) {
      if (date > end_)
        continue;
      out_.put("IMPOSTOBAIXA", cols::Baixa,
               {key, Iso(date), Money(amount), date > due ? DbValue("Pago com acréscimos") : DbValue()});
    }
  }

  void obligations() {
    for (const Client &c : clients_) {
      if (c.person)
        continue;
      for (int y = options_.firstYear; y <= options_.lastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
          const int month = DayNumber(y, m, 1);
          if (c.discharge >= 0 && month > c.discharge)
            break;
          const int ny = m == 12 ? y + 1 : y, nm = m == 12 ? 1 : m + 1;
          for (const Obligation &o : kObligations) {
            if (m % o.everyMonths != 0)
              continue;
            const int from = DayNumber(y, m - o.everyMonths + 1, 1);
            const int to = DayNumber(y, m, DaysInMonth(y, m));
            const int due = TaxDueDate(DayNumber(ny, nm, o.everyMonths == 1 ? 25 : DaysInMonth(ny, nm)));
            const Cents turnover = c.turnover * o.everyMonths * rnd_.range(80, 120) / 100;
            obligation(c.company, o.tax, o.variation, from, to, due, Percent(turnover, o.rate));
          }
        }
      }
    }
  }

  // The client pays what it withheld from the office's invoices.
  void withholdingStatements() {
    for (const auto &[key, amounts] : withheld_) {
      const Client &c = clients_[key.first];
      const Civil mc = CivilOf(key.second);
      const int from = key.second, to = DayNumber(mc.y, mc.m, DaysInMonth(mc.y, mc.m));
      const int ny = mc.m == 12 ? mc.y + 1 : mc.y, nm = mc.m == 12 ? 1 : mc.m + 1;
      const int due = TaxDueDate(DayNumber(ny, nm, 20));
      if (amounts.first)
        obligation(c.company, 1708, 1, from, to, due, amounts.first);
      if (amounts.second)
        obligation(c.company, 5952, 1, from, to, due, amounts.second);
    }
  }

  void payables() {
    for (const Office &o : kOffices) {
      OfficeState &office = office_[o.code];
      for (int y = options_.firstYear; y <= options_.lastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
          for (size_t a = 0; a < kPayableAccounts.size(); ++a) {
            const PayableAccount &account = kPayableAccounts[a];
            const int supplier = 501 + static_cast<int>(a);
            const int cab = office.nextPayable++;
            const int date = NextBusinessDay(DayNumber(y, m, 10));
            if (date > end_)
              continue;
            const Cents value = account.cents * rnd_.range(90, 110) / 100;
            out_.put("ZOLCONTAPAGARCAB", "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA",
                     {o.code, cab, supplier, account.code});
            out_.put("ZOLCONTAPAGARBAIXA",
                     "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, "
                     "DATALANCAMENTOBAIXA, VALORBAIXA",
                     {o.code, cab, 1, 1, Iso(date), Money(value)});
            const int acerto = office.nextSettlement++;
            out_.put("ZOLACERTO", cols::Acerto, {o.code, acerto, Iso(date), Money(value)});
            const int receipt = office.nextReceipt++;
            out_.put("ZOLRECIBOPAGAMENTO", "CODIGOESCRIT, NUMERORECIBO, CODIGOACERTO", {o.code, receipt, acerto});
            out_.put("ZOLRECIBOPAGAMENTOCP", "CODIGOESCRIT, NUMERORECIBO, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA",
                     {o.code, receipt, cab, 1, 1});
          }
        }
      }
    }
  }

  // The landlord's monthly charges beside the rent: the condominium fee and
  // the property tax, two payables on two accounts paid together and covered
  // by one receipt. Fixed amounts per office, no draws, written last so no
  // other row's codes or draws depend on them.
  void landlordReceipts() {
    constexpr int kCondominium = 6, kPropertyTax = 7, kLandlord = 501;
    out_.put("ZOLCONTA", "CODIGOCONTA, DESCRCONTA", {kCondominium, "Condomínio"});
    out_.put("ZOLCONTA", "CODIGOCONTA, DESCRCONTA", {kPropertyTax, "IPTU"});
    for (const Office &o : kOffices) {
      OfficeState &office = office_[o.code];
      struct Charge {
        int account;
        Cents cents;
      };
      const Charge charges[] = {{kCondominium, 85000 + o.code * 4500}, {kPropertyTax, 21000 + o.code * 1250}};
      for (int y = options_.firstYear; y <= options_.lastYear; ++y) {
        for (int m = 1; m <= 12; ++m) {
          const int date = NextBusinessDay(DayNumber(y, m, 15));
          if (date > end_)
            continue;
          const int acerto = office.nextSettlement++;
          const int receipt = office.nextReceipt++;
          out_.put("ZOLACERTO", cols::Acerto, {o.code, acerto, Iso(date), Money(charges[0].cents + charges[1].cents)});
          out_.put("ZOLRECIBOPAGAMENTO", "CODIGOESCRIT, NUMERORECIBO, CODIGOACERTO", {o.code, receipt, acerto});
          for (const auto &[account, cents] : charges) {
            const int cab = office.nextPayable++;
            out_.put("ZOLCONTAPAGARCAB", "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPESSOAFIN, CODIGOCONTA",
                     {o.code, cab, kLandlord, account});
            out_.put("ZOLCONTAPAGARBAIXA",
                     "CODIGOESCRIT, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA, DATALANCAMENTOBAIXA, VALORBAIXA",
                     {o.code, cab, 1, 1, Iso(date), Money(cents)});
            out_.put("ZOLRECIBOPAGAMENTOCP", "CODIGOESCRIT, NUMERORECIBO, CODIGOPAGARCAB, CODIGOPAGAR, CODIGOPAGBAIXA",
                     {o.code, receipt, cab, 1, 1});
          }
        }
      }
    }
  }
};

} // namespace

RowCounts Generate(soci::session &session, const Options &options) {
  RowCounts counts = Generator(session, options).run();
  FillClientPartners(session);
  FillInvoicePrintData(session);
  counts["SERVICOVARIAVEL"] += FillPendingVariableServices(session, options);
  return counts;
}

void RefreshIndexStatistics(soci::session &session) {
  std::vector<std::string> names;
  soci::rowset<std::string> rows =
      (session.prepare << "select trim(rdb$index_name) from rdb$indices where coalesce(rdb$system_flag, 0) = 0");
  for (const std::string &name : rows)
    names.push_back(name);
  for (std::string name : names) {
    for (size_t at = name.find('"'); at != std::string::npos; at = name.find('"', at + 2))
      name.insert(at, 1, '"'); // a quoted identifier doubles its quotes
    session << "set statistics index \"" + name + "\"";
  }
  session.commit();
}

} // namespace nrw::demo
