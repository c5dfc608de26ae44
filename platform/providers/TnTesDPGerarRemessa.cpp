/*
 * Builds one query for the titles of a bank remittance and hands its rows to the caller by
 * reference. Filtro reads the parameters and grows the SQL text and its list of bound values
 * together, so each value sits in the same place as its condition. Executar checks every given
 * parameter through it before ExecutarSQL runs. One pass over the rows then drops titles whose
 * our-number cannot go on a slip and rewrites the rest with the check digit. The result replaces
 * the previous run's rows as the owned component cdsRemessa.
 */
#include "providers/TnTesDPGerarRemessa.h"

#include <vector>

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "engine/Modules.h"
#include "providers/BoletoCodigos.h"
#include "providers/TituloDeixadoFora.h"
#include "rtl/DateTime.h"
#include "rtl/Exceptions.h"
#include "rtl/Reference.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

// The parameters the caller sets one by one (Param raises for a name the
// provider lacks), then the output.
const char *const kParametros[] = {"pCodigoEscrit",
                                   "pContaCaixa",
                                   "pData",
                                   "pSerieNS",
                                   "pNotaInicial",
                                   "pNotaFinal",
                                   "pNumeroDctoInicial",
                                   "pNumeroDctoFinal",
                                   "pMensagem",
                                   "pCaminhoArquivo",
                                   "pCarteira",
                                   "pTipoCobranca",
                                   "pPostagemTitulo",
                                   "pLayout",
                                   "pEmissaoBoleto",
                                   "pNossoNumero",
                                   "pJuro",
                                   "pMulta",
                                   "pAceite",
                                   "pProtesto",
                                   "pProtestoDias",
                                   "pRelatorioProcesso",
                                   "pCds"};

// Has two placeholders, bound first in Executar. NOSSONUMERO is cast to text so the loop can
// overwrite it with the slip's form, while NOSSONUMEROTITULO keeps the stored number for the order
// and the checks.
const char *const kSelect = "select cc.CODIGOBANCO, b.NOMEBANCO, cc.NUMEROAGENCIA, cc.NUMEROCONTA, cc.DIGITOCONTA, "
                            "cr.CODIGOCAIXACONTA, cr.CODIGOCLIENTE, c.RAZAOSOCIALCLIENTE, cr.NUMERODCTOCR, "
                            "cast(cr.NOSSONUMERO as varchar(12)) NOSSONUMERO, "
                            "cr.DATAEMISSAOCR, cr.DATAVCTOCR, cr.VALORCR, cr.CODIGOESCRIT, p.NOME NOMEESCRIT, "
                            "cr.NOSSONUMERO NOSSONUMEROTITULO "
                            "from CONTARECEBER cr "
                            "join CAIXACONTA cc on cc.CODIGOCAIXACONTA = cr.CODIGOCAIXACONTA "
                            "left join BANCO b on b.CODIGOBANCO = cc.CODIGOBANCO "
                            "left join CLIENTE c on c.CODIGOCLIENTE = cr.CODIGOCLIENTE "
                            "left join PESSOAFINANCEIRO p on p.CODIGOPESSOAFIN = cr.CODIGOESCRIT "
                            "where cr.CODIGOESCRIT = :pCodigoEscrit and cr.CODIGOCAIXACONTA = :pContaCaixa "
                            "and cr.NOSSONUMERO is not null and (cr.STATUSCR is null or cr.STATUSCR <> 3)";

// Holds the parameters by reference, so it must not outlive them. sql and valores are public
// because Executar seeds valores with the two required values before any optional condition is
// appended.
class Filtro {
public:
  explicit Filtro(const TnpqPowerParam &params) : params_(params) {}

  std::string Texto(const char *nome) const { return Trim(params_.GetValues(nome)); }

  // A blank raises, as does text that is not an integer; for example " 12 " trims to "12" and
  // yields 12, while "12a" raises naming the parameter.
  int32_t Inteiro(const char *nome) const {
    const std::string t = Texto(nome);
    int32_t v = 0;
    if (t.empty())
      throw EnParam(nome, std::string("Remessa: informe ") + nome + ".");
    if (!TryStrToInt(t, v))
      throw EnParam(nome, std::string("Remessa: ") + nome + " '" + t + "' não é um número inteiro.");
    return v;
  }

  // " and <condição>" with the parameter bound, when it is given.
  void Se(const char *nome, const char *condicao, bool inteiro = false) {
    const std::string t = Texto(nome);
    if (t.empty())
      return;
    sql += std::string(" and ") + condicao;
    // With inteiro set, the text is read again through Inteiro, so "abc" in pNotaInicial raises
    // instead of being bound as text.
    valores.push_back(inteiro ? Variant(Inteiro(nome)) : Variant(t));
  }

  void Data(const char *nome, const char *condicao) {
    const std::string t = Texto(nome);
    if (t.empty())
      return;
    TDateTime d = 0;
    // TryStrToDate also takes d/m (current year) and two-digit years, so these pass as well as
    // dd/mm/yyyy.
    if (!TryStrToDate(t, d))
      throw EnParam(nome, std::string("Remessa: ") + nome + " '" + t + "' não é uma data (dd/mm/aaaa).");
    sql += std::string(" and ") + condicao;
    valores.push_back(Variant::FromDate(d));
  }

  std::string sql = kSelect;
  std::vector<Variant> valores;

private:
  const TnpqPowerParam &params_;
};

} // namespace

TnTesDPGerarRemessa::TnTesDPGerarRemessa() {
  for (const char *nome : kParametros)
    Params()->Add(nome);
}

TnTesDPGerarRemessa::~TnTesDPGerarRemessa() = default;

void TnTesDPGerarRemessa::Executar() {
  Filtro f(*Params());
  // A braced list is evaluated left to right, so a bad pCodigoEscrit is reported before
  // pContaCaixa. These two values match kSelect's placeholders and must come before the ones that
  // Data and Se append.
  f.valores = {Variant(f.Inteiro("pCodigoEscrit")), Variant(f.Inteiro("pContaCaixa"))};
  f.Data("pData", "cr.DATAEMISSAOCR >= :pData");
  f.Se("pSerieNS", "cr.SERIENS = :pSerieNS");
  f.Se("pNotaInicial", "cr.NUMERONS >= :pNotaInicial", true);
  f.Se("pNotaFinal", "cr.NUMERONS <= :pNotaFinal", true);
  f.Se("pNumeroDctoInicial", "cr.NUMERODCTOCR >= :pNumeroDctoInicial");
  f.Se("pNumeroDctoFinal", "cr.NUMERODCTOCR <= :pNumeroDctoFinal");
  f.sql += " order by cr.NOSSONUMERO, cr.NUMERODCTOCR";

  auto dados = ExecutarSQL(f.sql, Variant::Array(f.valores));
  // The our-number with its bank's check digit, as the slip shows it; a
  // title whose number has no place on the slip is named and left out.
  const TField *banco = dados->FieldByName("CODIGOBANCO"), *numero = dados->FieldByName("NOSSONUMEROTITULO");
  TField *nosso = dados->FieldByName("NOSSONUMERO");
  // There is no Next after Delete: the loop counts on Delete leaving the cursor on the following
  // row, so each row is visited once.
  for (dados->First(); !dados->Eof();) {
    // Under the header's rule, bank 341 with a nine-digit number, or any bank with a negative
    // number, is left out.
    if (!NossoNumeroNoBoleto(banco->AsInteger(), numero->AsLargeInt())) {
      auto t = [&dados](const char *nome) { return dados->FieldByName(nome)->AsString(); };
      // Raises when no report is given, which stops the run before dados_ changes, so the previous
      // run's rows stay.
      DeixarTituloFora(*Params(), NossoNumeroForaDoBoleto(numero->AsLargeInt()),
                       {t("CODIGOESCRIT"), t("NUMERODCTOCR"), t("CODIGOCLIENTE"), t("RAZAOSOCIALCLIENTE")},
                       "título fora da remessa");
      dados->Delete();
      continue;
    }
    dados->Edit();
    nosso->SetAsString(NossoNumeroComDigito(banco->AsInteger(), numero->AsLargeInt()));
    dados->Post();
    dados->Next();
  }
  dados->First();
  delete dados_; // leaves its owner as it goes
  // Cleared before Own, so dados_ never points at freed rows if Own raises.
  dados_ = nullptr;
  dados_ = Own("cdsRemessa", std::move(dados));
  Params()->SetValues("pCds", ReferenceText(dados_));
}

NRW_REGISTER_MODULE(TnTesDPGerarRemessa)

} // namespace nrw
