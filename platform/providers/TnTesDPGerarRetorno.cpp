/*
 * Reads a bank return file, matches each title against the cash account's receivables and hands
 * one row per title to the next remittance data module. Leitor parses the file line by line into
 * an Arquivo (the account code plus the titles) and raises with the file and line on the first bad
 * line. Executar then bounds one query by the smallest and largest our-number, Recebiveis folds
 * its rows into one Recebivel per our-number, and Situacao picks each title's status. The output
 * rows are filled column by column through the Coluna indices. The file is fully read and checked
 * before the query runs, and nothing is handed over when anything raises.
 */
#include "providers/TnTesDPGerarRetorno.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/TnTesDMRemessa.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/RegularFile.h"
#include "rtl/Stop.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

const char *const kParametros[] = {"pCaminhoArquivo", "pLayout", "pRelatorioProcesso"};

// The account (always a row when it exists) with its receivables of the
// our-number range and their receipts, one row per receipt.
const char *const kSelect =
    "select cc.CODIGOBANCO, b.NOMEBANCO, cc.NUMEROAGENCIA, cc.NUMEROCONTA, cc.DIGITOCONTA, "
    "cr.NOSSONUMERO, cr.CODIGOESCRIT, p.NOME NOMEESCRIT, cr.NUMERODCTOCR, cr.CODIGOCLIENTE, "
    "c.RAZAOSOCIALCLIENTE, cr.STATUSCR, r.DATARCTOCR, r.VALORRCTOCR "
    "from CAIXACONTA cc "
    "left join BANCO b on b.CODIGOBANCO = cc.CODIGOBANCO "
    "left join CONTARECEBER cr on cr.CODIGOCAIXACONTA = cc.CODIGOCAIXACONTA "
    "and cr.NOSSONUMERO between :pDe and :pAte "
    "left join CLIENTE c on c.CODIGOCLIENTE = cr.CODIGOCLIENTE "
    "left join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = cr.CODIGOESCRIT "
    "left join CONTARECEBIDA r on r.CODIGOESCRIT = cr.CODIGOESCRIT and r.NUMERODCTOCR = cr.NUMERODCTOCR "
    "where cc.CODIGOCAIXACONTA = :pConta "
    "order by cr.NOSSONUMERO, cr.CODIGOESCRIT, cr.NUMERODCTOCR";

// numero compares titles by value, so "042" and "42" are one title, while nossoNumero keeps the
// file's text for the output column.
struct Titulo {
  std::string nossoNumero; // as the file has it
  int64_t numero = 0;      // its value
  TDateTime data = 0;
  double pago = 0, juro = 0, multa = 0, desconto = 0, tarifa = 0;
};

struct Arquivo {
  int32_t conta = 0;
  std::vector<Titulo> titulos;
};

struct Recebivel {
  Variant escrit, nomeEscrit, documento, cliente, razao;
  int status = 0;
  // Receipt dates are floored to the day and amounts are kept in cents, so Situacao can compare
  // them exactly.
  std::vector<std::pair<TDateTime, int64_t>> recebidas; // date, cents
};

// Rounds to whole cents so that equal amounts compare equal despite binary fractions; for example
// 10,5 gives 1050.
int64_t Centavos(double v) { return std::llround(v * 100); }

// Empty text does not count as digits, and no sign or blank is accepted, which also keeps stoll
// and stoi away from text they would reject.
bool Digitos(const std::string &t) {
  if (t.empty())
    return false;
  for (char c : t)
    if (c < '0' || c > '9')
      return false;
  return true;
}

// A return file of a large office is a few MB.
constexpr long long kMaiorArquivo = 64LL * 1024 * 1024;
const char *const kGrandeDemais = "tem mais de 64 MB, o máximo de um arquivo de retorno";

class Leitor {
public:
  // `item`: the parameter the file came in, named by every fault of the file.
  Leitor(std::string caminho, TnpqParamItem *item) : caminho_(std::move(caminho)), item_(item) {}

  // The first non-blank line must be the header, and every later non-blank line is a title. linha_
  // counts blank lines too, so errors name the file's own line number.
  Arquivo Ler() {
    Arquivo arq;
    bool cabecalho = false;
    Arquivo_ f = Abrir();
    char *buffer = nullptr;
    size_t capacidade = 0;
    // Counts the bytes read so far and checks them against kMaiorArquivo on every line, so a file
    // that grows after Abrir checked its size is still cut off.
    long long lidos = 0;
    ssize_t n;
    linha_ = 0;
    try {
      while ((n = ::getline(&buffer, &capacidade, f.get())) >= 0) {
        CheckStop(); // a stop asked while a large file is read
        ++linha_;
        lidos += n;
        if (lidos > kMaiorArquivo)
          Recusar(kGrandeDemais);
        std::string linha(buffer, static_cast<size_t>(n));
        if (!linha.empty() && linha.back() == '\n')
          linha.pop_back();
        // A UTF-8 byte order mark is dropped from the first line only, so the header still matches
        // CAIXA.
        if (linha_ == 1 && linha.rfind("\xEF\xBB\xBF", 0) == 0)
          linha.erase(0, 3);
        if (Trim(linha).empty())
          continue;
        const std::vector<std::string> campos = Campos(linha);
        if (!cabecalho) {
          // Requires exactly two fields, CAIXA in any case, and a code of digits only, which
          // TryStrToInt refuses beyond int32. Because fields are trimmed, "caixa; 7" gives account
          // 7.
          if (campos.size() != 2 || UpperCase(campos[0]) != "CAIXA" || !Digitos(campos[1]) ||
              !TryStrToInt(campos[1], arq.conta))
            Falha("esperava \"CAIXA;<código da conta caixa>\"");
          cabecalho = true;
          continue;
        }
        arq.titulos.push_back(Titulo_(campos));
      }
    } catch (...) {
      // getline's buffer is freed when an exception is thrown too, and the exception then goes on
      // to the caller.
      std::free(buffer);
      throw;
    }
    std::free(buffer);
    // getline returns -1 both at end of file and on a read error, so ferror tells the two apart.
    if (std::ferror(f.get()))
      Recusar(std::strerror(errno));
    // A file with no lines, or only blank ones, has no header.
    if (!cabecalho)
      throw EnParam(item_, "Retorno: o arquivo '" + caminho_ + "' está vazio.");
    return arq;
  }

  [[noreturn]] void Falha(const std::string &motivo) const {
    throw EnParam(item_, "Retorno: arquivo '" + caminho_ + "', linha " + IntToStr(linha_) + ": " + motivo + ".");
  }

private:
  using Arquivo_ = std::unique_ptr<std::FILE, int (*)(std::FILE *)>;

  [[noreturn]] void Recusar(const std::string &motivo) const {
    throw EnParam(item_, "Retorno: não foi possível ler o arquivo '" + caminho_ + "': " + motivo + ".");
  }

  // Opened without waiting (a pipe without writer would hold the run in
  // open); only a regular file of at most kMaiorArquivo is read.
  Arquivo_ Abrir() const {
    const TnRegularFile arquivo = OpenRegularFile(caminho_, kMaiorArquivo);
    // Recusar never returns, so no case falls through; past the switch the descriptor is open and
    // owned here.
    switch (arquivo.fault) {
    case TnRegularFile::Fault::None:
      break;
    case TnRegularFile::Fault::CannotOpen:
      Recusar(std::strerror(arquivo.error));
    case TnRegularFile::Fault::NotRegular:
      Recusar("não é um arquivo comum (uma pasta, um dispositivo ou um pipe não servem)");
    case TnRegularFile::Fault::TooLarge:
      Recusar(kGrandeDemais);
    }
    std::FILE *f = ::fdopen(arquivo.fd, "rb");
    if (!f) {
      ::close(arquivo.fd);
      Recusar(std::strerror(errno));
    }
    return Arquivo_(f, &std::fclose);
  }

  // Splits on each ';' and trims every field. Empty fields are kept, so "1;;2;" gives four fields
  // with the last one empty, and the count check in Titulo_ sees them.
  static std::vector<std::string> Campos(const std::string &linha) {
    std::vector<std::string> campos;
    size_t inicio = 0;
    for (;;) {
      const size_t fim = linha.find(';', inicio);
      campos.push_back(Trim(linha.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio)));
      if (fim == std::string::npos)
        return campos;
      inicio = fim + 1;
    }
  }

  Titulo Titulo_(const std::vector<std::string> &campos) const {
    if (campos.size() != 7)
      Falha("esperava 7 campos separados por \";\" (nosso número;data;pago;juros;multa;desconto;tarifa), "
            "não " +
            IntToStr(static_cast<int64_t>(campos.size())));
    Titulo t;
    t.nossoNumero = campos[0];
    // At most 17 digits keeps stoll within int64; leading zeros are allowed and vanish in the
    // value.
    if (!Digitos(t.nossoNumero) || t.nossoNumero.size() > 17)
      Falha("nosso número '" + t.nossoNumero + "' inválido (de 1 a 17 dígitos)");
    t.numero = std::stoll(t.nossoNumero);
    t.data = Data(campos[1]);
    t.pago = Valor(campos[2], "valor pago");
    t.juro = Valor(campos[3], "juros");
    t.multa = Valor(campos[4], "multa");
    t.desconto = Valor(campos[5], "desconto");
    t.tarifa = Valor(campos[6], "tarifa");
    return t;
  }

  // Only exactly dd/mm/yyyy is taken, and an EConvertError from EncodeDate becomes the same line
  // error. Falha never returns, so no value follows it.
  TDateTime Data(const std::string &t) const {
    const bool forma = t.size() == 10 && t[2] == '/' && t[5] == '/' && Digitos(t.substr(0, 2)) &&
                       Digitos(t.substr(3, 2)) && Digitos(t.substr(6, 4));
    if (forma) {
      try {
        return EncodeDate(std::stoi(t.substr(6, 4)), std::stoi(t.substr(3, 2)), std::stoi(t.substr(0, 2)));
      } catch (const EConvertError &) {
      }
    }
    Falha("data de pagamento '" + t + "' inválida (dd/mm/aaaa)");
  }

  // Works in cents: "1234,5" gives 123400 plus 5×10, that is 123450 cents or 1234.5. Both "1234,"
  // and ",5" fail because an empty part is not digits. The 12-digit cap keeps the integer part
  // times 100 within int64.
  double Valor(const std::string &t, const char *nome) const {
    const size_t virgula = t.find(',');
    const std::string inteiro = t.substr(0, virgula);
    const std::string decimais = virgula == std::string::npos ? "" : t.substr(virgula + 1);
    const bool ok = Digitos(inteiro) && inteiro.size() <= 12 &&
                    (virgula == std::string::npos || (Digitos(decimais) && decimais.size() <= 2));
    if (!ok)
      Falha(std::string(nome) + " '" + t + "' inválido (dígitos com vírgula decimal, como 1234,56)");
    int64_t centavos = std::stoll(inteiro) * 100;
    if (!decimais.empty())
      centavos += std::stoll(decimais) * (decimais.size() == 1 ? 10 : 1);
    return static_cast<double>(centavos) / 100;
  }

  std::string caminho_;
  TnpqParamItem *item_;
  int linha_ = 0;
};

// Our-number -> the first receivable of the account that has it.
std::map<int64_t, Recebivel> Recebiveis(TnClientDataSet &ds) {
  std::map<int64_t, Recebivel> out;
  TField *nosso = ds.FieldByName("NOSSONUMERO"), *escrit = ds.FieldByName("CODIGOESCRIT"),
         *nome = ds.FieldByName("NOMEESCRIT"), *doc = ds.FieldByName("NUMERODCTOCR"),
         *cliente = ds.FieldByName("CODIGOCLIENTE"), *razao = ds.FieldByName("RAZAOSOCIALCLIENTE"),
         *status = ds.FieldByName("STATUSCR"), *data = ds.FieldByName("DATARCTOCR"),
         *valor = ds.FieldByName("VALORRCTOCR");
  // Rows come ordered by our-number, office and document, so the first row of a number holds the
  // lowest office and document. An account with no receivable in range yields one row with a null
  // our-number, which is skipped.
  for (ds.First(); !ds.Eof(); ds.Next()) {
    if (nosso->IsNull())
      continue;
    auto [it, novo] = out.try_emplace(nosso->AsLargeInt());
    Recebivel &r = it->second;
    if (novo) {
      r = {escrit->Value(), nome->Value(), doc->Value(), cliente->Value(), razao->Value(), status->AsInteger(), {}};
    } else if (r.escrit.toInt64() != escrit->AsLargeInt() || VarToStr(r.documento) != doc->AsString()) {
      continue; // another receivable with that our-number
    }
    if (!data->IsNull())
      r.recebidas.emplace_back(std::floor(data->AsDateTime()), Centavos(valor->AsFloat()));
  }
  return out;
}

int Situacao(const Titulo &t, const Recebivel *r, std::set<int64_t> &vistos) {
  // The title is marked seen before any other check, so a repeat gets 4 even when it matches no
  // receivable; with our-numbers 42 and then 042, the second gets 4.
  if (!vistos.insert(t.numero).second)
    return 4;
  if (!r)
    return 3;
  if (r->status == 3)
    return 1;
  for (const auto &[data, valor] : r->recebidas)
    if (data == std::floor(t.data) && valor == Centavos(t.pago))
      return 2;
  return 0;
}

// The columns of the rows handed over, in this order: the first six are the account's.
enum Coluna {
  // Indices into the output's fields, in the order of kColunasLinha. They must stay in step with
  // that table, and the first six with Executar's banco vector.
  cBanco,
  cNomeBanco,
  cAgencia,
  cConta,
  cDigito,
  cCaixaConta,
  cDocumento,
  cNossoNumero,
  cData,
  cPago,
  cJuro,
  cMulta,
  cDesconto,
  cTarifa,
  cEscrit,
  cNomeEscrit,
  cStatus,
  cCliente,
  cRazao,
  kColunas
};

// The status goes out as TIPOINSCR, the payment date as DATAEMISSAOCR and the paid amount as
// VALORCR.
const TFieldDef kColunasLinha[kColunas] = {{"CODIGOBANCO", ftInteger},
                                           {"NOMEBANCO", ftString, 60},
                                           {"NUMEROAGENCIA", ftInteger},
                                           {"NUMEROCONTA", ftInteger},
                                           {"DIGITOCONTA", ftString, 2},
                                           {"CODIGOCAIXACONTA", ftInteger},
                                           {"NUMERODCTOCR", ftString, 20},
                                           {"NOSSONUMERO", ftString, 17},
                                           {"DATAEMISSAOCR", ftDate},
                                           {"VALORCR", ftFloat},
                                           {"TAXAJUROCONTA", ftFloat},
                                           {"TAXAMULTACONTA", ftFloat},
                                           {"DESCONTOCONTA", ftFloat},
                                           {"TARIFABANCARIA", ftFloat},
                                           {"CODIGOESCRIT", ftInteger},
                                           {"NOMEESCRIT", ftString, 100},
                                           {"TIPOINSCR", ftInteger},
                                           {"CODIGOCLIENTE", ftInteger},
                                           {"RAZAOSOCIALCLIENTE", ftString, 100}};

// Creates an empty in-memory dataset with the fields of kColunasLinha; Executar counts on
// Fields(i) following this order.
std::unique_ptr<TnClientDataSet> Linhas() {
  auto ds = std::make_unique<TnClientDataSet>();
  for (const TFieldDef &c : kColunasLinha)
    ds->FieldDefs().Add(c.Name, c.DataType, c.Size);
  ds->CreateDataSet();
  return ds;
}

} // namespace

TnTesDPGerarRetorno::TnTesDPGerarRetorno() {
  for (const char *nome : kParametros)
    Params()->Add(nome);
}

TnTesDPGerarRetorno::~TnTesDPGerarRetorno() = default;

void TnTesDPGerarRetorno::Executar() {
  const std::string caminho = Params()->GetValues("pCaminhoArquivo");
  // Looked up without a check so that every error about the file can name pCaminhoArquivo.
  TnpqParamItem *item = Params()->ParamUnCheck("pCaminhoArquivo");
  if (Trim(caminho).empty())
    throw EnParam(item, "Retorno: informe o arquivo de retorno (pCaminhoArquivo).");
  Leitor leitor(caminho, item);
  const Arquivo arq = leitor.Ler();

  // Our-numbers beyond the column's range match nothing; none left: an empty range.
  int64_t de = std::numeric_limits<int32_t>::max(), ate = 0;
  for (const Titulo &t : arq.titulos)
    if (t.numero <= std::numeric_limits<int32_t>::max()) {
      de = std::min(de, t.numero);
      ate = std::max(ate, t.numero);
    }
  if (de > ate)
    de = 1, ate = 0;
  const Variant valores =
      Variant::Array({Variant(static_cast<int32_t>(de)), Variant(static_cast<int32_t>(ate)), Variant(arq.conta)});
  auto consulta = ExecutarSQL(kSelect, valores);
  // The join starts from CAIXACONTA, so an existing account gives at least one row even with no
  // receivable in range.
  if (consulta->IsEmpty())
    throw EnParam(item, "Retorno: arquivo '" + caminho + "': a conta caixa " + IntToStr(arq.conta) + " não existe.");
  consulta->First();
  // The account's columns are taken once from the first row and repeated on every output row.
  // CODIGOCAIXACONTA comes from the file's header.
  const std::vector<Variant> banco = {
      consulta->FieldByName("CODIGOBANCO")->Value(),   consulta->FieldByName("NOMEBANCO")->Value(),
      consulta->FieldByName("NUMEROAGENCIA")->Value(), consulta->FieldByName("NUMEROCONTA")->Value(),
      consulta->FieldByName("DIGITOCONTA")->Value(),   Variant(arq.conta)};
  const std::map<int64_t, Recebivel> recebiveis = Recebiveis(*consulta);
  // Everything needed from the query is in banco and recebiveis by now, so the query is freed
  // before the output is built.
  consulta.reset();

  auto linhas = Linhas();
  std::vector<TField *> f;
  for (int i = 0; i < kColunas; ++i)
    f.push_back(linhas->Fields(i));
  std::set<int64_t> vistos;
  for (const Titulo &t : arq.titulos) {
    const auto it = recebiveis.find(t.numero);
    const Recebivel *r = it == recebiveis.end() ? nullptr : &it->second;
    const int status = Situacao(t, r, vistos);
    linhas->Append();
    // banco has six entries, for the first six columns, cBanco through cCaixaConta.
    for (size_t i = 0; i < banco.size(); ++i)
      f[i]->SetValue(banco[i]);
    f[cNossoNumero]->SetAsString(t.nossoNumero);
    f[cData]->SetAsDateTime(t.data);
    f[cPago]->SetAsFloat(t.pago);
    f[cJuro]->SetAsFloat(t.juro);
    f[cMulta]->SetAsFloat(t.multa);
    f[cDesconto]->SetAsFloat(t.desconto);
    f[cTarifa]->SetAsFloat(t.tarifa);
    f[cStatus]->SetAsInteger(status);
    // An unmatched title gets office 0 and client 0, and a matched receivable without a client
    // also gets client 0.
    f[cEscrit]->SetValue(r ? r->escrit : Variant(0));
    f[cCliente]->SetValue(r && !r->cliente.isNull() ? r->cliente : Variant(0));
    // For an unmatched title, the document and names stay null.
    if (r) {
      f[cDocumento]->SetValue(r->documento);
      f[cNomeEscrit]->SetValue(r->nomeEscrit);
      f[cRazao]->SetValue(r->razao);
    }
    linhas->Post();
  }
  linhas->First();
  EntregarRetorno(std::move(linhas));
}

NRW_REGISTER_MODULE(TnTesDPGerarRetorno)

} // namespace nrw
