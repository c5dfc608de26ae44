#include "providers/TnTesDPGerarBoletoGrafico.h"

#include "app/Queries.h"
#include "data/ClientDataSet.h"
#include "data/Inclusion.h"
#include "data/TextHelpers.h"
#include "engine/Modules.h"
#include "providers/BoletoCodigos.h"
#include "providers/TituloDeixadoFora.h"
#include "rtl/Exceptions.h"
#include "rtl/StrUtils.h"
#include "rtl/SysUtils.h"

namespace nrw {

namespace {

const std::vector<const char *> kParametros = {"pCodigoBancoCorrespondente",
                                               "pPrefixoNossoNumero",
                                               "pCodigoEscrit",
                                               "pCodigoCliente",
                                               "pCodigoCaixaConta",
                                               "pFiltroCliente",
                                               "pSerieNS",
                                               "pNotaInicial",
                                               "pNotaFinal",
                                               "pParcelaInicial",
                                               "pParcelaFinal",
                                               "pNumeroDctoInicial",
                                               "pNumeroDctoFinal",
                                               "pNossoNumero",
                                               "pCarteira",
                                               "pCobranca",
                                               "pOrdem",
                                               "pRelatorioProcesso",
                                               "pNossoNumeroInicial",
                                               "pBoletoGrafico",
                                               "pBoletoPreImpresso",
                                               "pBancoValidar",
                                               "pTipoCobranca",
                                               "pByte"};

// Slip columns read from the query under their own name, and the query's other columns.
const char *const kSelect =
    "select cr.DATAEMISSAOCR DATADOCUMENTO, cr.NUMERODCTOCR NUMERODCTO, cr.DATAVCTOCR DATAVENCIMENTO, "
    "cr.VALORCR VALORDOCUMENTO, c.RAZAOSOCIALCLIENTE SACADO, c.INSCRFEDERAL INSCRFEDERALSACADO, "
    "c.LOGRADCLIENTE LOGRADSACADO, c.ENDERECOCLIENTE ENDERSACADO, c.NUMENDERCLIENTE NUMENDERSACADO, "
    "c.COMPLENDERCLIENTE COMPLENDERSACADO, c.BAIRROENDERCLIENTE BAIRROENDERSACADO, "
    "c.CEPENDERCLIENTE CEPENDERSACADO, c.DDDFONECLIENTE DDDSACADO, c.NUMEROFONECLIENTE FONESACADO, "
    "c.SIGLAESTADO ESTADOSACADO, mc.NOMEMUNIC MUNICSACADO, pf.NOME NOMEESCRITORIO, "
    "es.INSCRFEDERAL INSCRFEDERALCEDENTE, cr.NUMERONS NUMERONS, cr.SERIENS SERIENS, snc.NFSENUMERO NFSENUMERO, "
    "cr.CODIGOESCRIT, cr.CODIGOCLIENTE, cr.NOSSONUMERO, "
    "tl.DESCRTIPOLOGRAD, es.ENDERECOESTAB, es.NUMENDERESTAB, es.COMPLENDERESTAB, es.BAIRROENDERESTAB, "
    "me.NOMEMUNIC NOMEMUNICESTAB, es.SIGLAESTADO SIGLAESTADOESTAB, es.CEPENDERESTAB, "
    "cc.CODIGOCAIXACONTA, cc.CODIGOBANCO, cc.PERCJUROMESCAIXACONTA, cc.PERCMULTACAIXACONTA, cc.NUMEROAGENCIA, "
    "cc.DIGITOAGENCIA, cc.NUMEROCONTA, cc.DIGITOCONTA, cc.CODIGOCEDENTE, cc.POSTOBENEFICIARIO, cc.CARTEIRA "
    "from CONTARECEBER cr "
    "left join CLIENTE c on c.CODIGOCLIENTE = cr.CODIGOCLIENTE "
    "left join MUNICIPIO mc on mc.CODIGOMUNIC = c.CODIGOMUNIC and mc.SIGLAESTADO = c.SIGLAESTADO "
    "left join SERVICONOTACOMPLEM snc on snc.CODIGOESCRIT = cr.CODIGOESCRIT and snc.SERIENS = cr.SERIENS "
    "and snc.NUMERONS = cr.NUMERONS "
    "left join PESSOAFINANCEIRO pf on pf.CODIGOPESSOAFIN = cr.CODIGOESCRIT "
    "left join ESCRITORIO et on et.CODIGOESCRIT = cr.CODIGOESCRIT "
    "left join ESTAB es on es.CODIGOEMPRESA = et.CODIGOEMPRESA and es.CODIGOESTAB = et.CODIGOESTAB "
    "left join TIPOLOGRADOURO tl on tl.CODIGOTIPOLOGRAD = es.CODIGOTIPOLOGRAD "
    "left join MUNICIPIO me on me.CODIGOMUNIC = es.CODIGOMUNIC and me.SIGLAESTADO = es.SIGLAESTADO "
    "left join CAIXACONTA cc on cc.CODIGOCAIXACONTA = cr.CODIGOCAIXACONTA "
    "where cr.CODIGOESCRIT = :pCodigoEscrit and cr.CODIGOCAIXACONTA = :pCodigoCaixaConta "
    "and (cr.STATUSCR is null or cr.STATUSCR <> 3)";

// A document made of digits as a number; null for any other document.
const char *const kDocumentoNumerico =
    "case when cr.NUMERODCTOCR similar to '[0-9]{1,18}' then cast(cr.NUMERODCTOCR as bigint) end";

enum class Origem { Consulta, Calculada };

struct Coluna {
  const char *nome;
  TFieldType tipo;
  Origem origem;
};

// cdsInformBoleto's columns in their order.
const Coluna kColunas[] = {
    {"DataDocumento", ftDate, Origem::Consulta},
    {"NumeroDcto", ftString, Origem::Consulta},
    {"DataVencimento", ftDate, Origem::Consulta},
    {"ValorDocumento", ftFloat, Origem::Consulta},
    {"Sacado", ftString, Origem::Consulta},
    {"CodigoClienteTxt", ftString, Origem::Calculada},
    {"InscrFederalSacado", ftString, Origem::Consulta},
    {"LogradSacado", ftString, Origem::Consulta},
    {"EnderSacado", ftString, Origem::Consulta},
    {"NumEnderSacado", ftString, Origem::Consulta},
    {"ComplEnderSacado", ftString, Origem::Consulta},
    {"BairroEnderSacado", ftString, Origem::Consulta},
    {"CepEnderSacado", ftString, Origem::Consulta},
    {"DDDSacado", ftString, Origem::Consulta},
    {"FoneSacado", ftString, Origem::Consulta},
    {"EstadoSacado", ftString, Origem::Consulta},
    {"MunicSacado", ftString, Origem::Consulta},
    {"NossoNumero", ftString, Origem::Calculada},
    {"EnderEscritorio", ftString, Origem::Calculada},
    {"LinhaDigitavel", ftString, Origem::Calculada},
    {"CodigoBarra", ftString, Origem::Calculada},
    {"NomeEscritorio", ftString, Origem::Consulta},
    {"InscrFederalCedente", ftString, Origem::Consulta},
    {"DigitaoCobranca", ftString, Origem::Calculada},
    {"NumeroNS", ftInteger, Origem::Consulta},
    {"SerieNS", ftString, Origem::Consulta},
    {"Carteira", ftString, Origem::Calculada},
    {"ConvenioBescTRX", ftString, Origem::Calculada},
    {"NfseNumero", ftString, Origem::Consulta},
};

class Selecao {
public:
  explicit Selecao(const TnpqPowerParam &params) : params_(params) {}

  std::string Texto(const char *nome) const {
    const TnpqParamItem *item = params_.ParamUnCheck(nome);
    return item ? Trim(item->Value()) : std::string();
  }

  int64_t Inteiro(const char *nome, bool exigido) const {
    const std::string t = Texto(nome);
    int64_t v = 0;
    if (t.empty() && exigido)
      throw EnParam(nome, std::string("Boletos: informe ") + nome + ".");
    if (!t.empty() && !TryStrToInt64(t, v))
      throw EnParam(nome, std::string("Boletos: ") + nome + " '" + t + "' não é um número inteiro.");
    return v;
  }

  // " and <condição>" with the parameter's value bound, when it is given.
  void Se(const char *nome, const std::string &condicao, bool inteiro) {
    const std::string t = Texto(nome);
    if (t.empty())
      return;
    sql += " and " + condicao;
    valores.push_back(inteiro ? Variant(Inteiro(nome, false)) : Variant(t));
  }

  std::string sql = kSelect;
  std::vector<Variant> valores;

private:
  const TnpqPowerParam &params_;
};

std::string OrdemDe(const std::string &ordem) {
  if (ordem == "2")
    return " order by c.RAZAOSOCIALCLIENTE, cr.NUMERODCTOCR";
  if (ordem == "3")
    return " order by cr.DATAVCTOCR, cr.NUMERODCTOCR";
  return " order by cr.NUMERODCTOCR";
}

// The office's address in one line, its empty parts left out.
std::string EnderecoEscritorio(const TnClientDataSet &q) {
  auto t = [&q](const char *nome) { return Trim(q.FieldByName(nome)->AsString()); };
  std::string rua = Trim(t("DESCRTIPOLOGRAD") + " " + t("ENDERECOESTAB"));
  for (const std::string &parte : {t("NUMENDERESTAB"), t("COMPLENDERESTAB")})
    if (!parte.empty())
      rua += (rua.empty() ? "" : ", ") + parte;
  std::string linha = rua;
  std::string cidade = t("NOMEMUNICESTAB");
  if (!t("SIGLAESTADOESTAB").empty())
    cidade += "/" + t("SIGLAESTADOESTAB");
  const std::string cep = t("CEPENDERESTAB");
  for (const std::string &parte : {t("BAIRROENDERESTAB"), cidade, cep.empty() ? cep : "CEP " + cep})
    if (!parte.empty())
      linha += (linha.empty() ? "" : " - ") + parte;
  return linha;
}

// The slips' account as a user finds it: the cash account, its bank, agency
// and account, or that the database lacks it.
std::string ContaDoBoleto(const TnClientDataSet &q, int64_t codigo) {
  auto t = [&q](const char *nome) { return q.FieldByName(nome)->AsString(); };
  return "Boletos da " +
         DescricaoContaCobranca({IntToStr(codigo), !q.FieldByName("CODIGOCAIXACONTA")->IsNull(), t("CODIGOBANCO"),
                                 t("NUMEROAGENCIA"), t("DIGITOAGENCIA"), t("NUMEROCONTA"), t("DIGITOCONTA")});
}

// The slip's title, as a warning that leaves it out names it.
TnTituloCobranca TituloDoBoleto(const TnClientDataSet &q) {
  auto t = [&q](const char *nome) { return q.FieldByName(nome)->AsString(); };
  return {t("CODIGOESCRIT"), t("NUMERODCTO"), t("CODIGOCLIENTE"), t("SACADO")};
}

// An empty column is a part the slip's account lacks, not a 0.
std::optional<int64_t> NumeroOuNada(const TField &f) {
  return f.IsNull() ? std::nullopt : std::optional<int64_t>(f.AsLargeInt());
}

std::string TaxaTexto(const TField &f) { return f.IsNull() ? std::string() : FloatToStr(f.AsFloat()); }

} // namespace

TnTesDPGerarBoletoGrafico::TnTesDPGerarBoletoGrafico() : TnTesDPGerarBoletoGrafico(kParametros) {}

TnTesDPGerarBoletoGrafico::TnTesDPGerarBoletoGrafico(const std::vector<const char *> &parametros) {
  for (const char *nome : parametros)
    Params()->Add(nome);
}

TnTesDPGerarBoletoGrafico::~TnTesDPGerarBoletoGrafico() = default;

void TnTesDPGerarBoletoGrafico::Liberar() {
  for (TnClientDataSet **ds : {&informBoleto_, &caixaConta_}) {
    delete *ds; // leaves its owner as it goes
    *ds = nullptr;
  }
}

void TnTesDPGerarBoletoGrafico::Executar() {
  Selecao s(*Params());
  const int64_t caixaConta = s.Inteiro("pCodigoCaixaConta", true);
  s.valores = {Variant(s.Inteiro("pCodigoEscrit", true)), Variant(caixaConta)};
  const std::string clientes = s.Texto("pCodigoCliente");
  if (!clientes.empty())
    s.sql += FilterInterval("cr.CODIGOCLIENTE", clientes, tiCodigo, 0, true, 0);
  s.Se("pSerieNS", "cr.SERIENS = :pSerieNS", false);
  s.Se("pNotaInicial", "cr.NUMERONS >= :pNotaInicial", true);
  s.Se("pNotaFinal", "cr.NUMERONS <= :pNotaFinal", true);
  s.Se("pNumeroDctoInicial", std::string(kDocumentoNumerico) + " >= :pNumeroDctoInicial", true);
  s.Se("pNumeroDctoFinal", std::string(kDocumentoNumerico) + " <= :pNumeroDctoFinal", true);
  int64_t proximo = s.Texto("pNossoNumero").empty() ? 1 : s.Inteiro("pNossoNumero", false);
  const std::string carteira = s.Texto("pCarteira");
  s.sql += OrdemDe(s.Texto("pOrdem"));

  auto consulta = ExecutarSQL(s.sql, Variant::Array(s.valores));
  Liberar();

  auto inform = std::make_unique<TnClientDataSet>();
  for (const Coluna &c : kColunas)
    inform->FieldDefs().Add(c.nome, c.tipo);
  const auto adicionais = ColunasAdicionais();
  for (const auto &[nome, origem] : adicionais)
    inform->FieldDefs().Add(nome, inform->FieldDefs()[inform->FieldDefs().IndexOf(origem)].DataType);
  inform->CreateDataSet();

  auto conta = std::make_unique<TnClientDataSet>();
  for (const char *nome : {"TaxaJuroConta", "TaxaMultaConta"})
    conta->FieldDefs().Add(nome, ftString);
  conta->FieldDefs().Add("CodigoBanco", ftInteger);
  conta->FieldDefs().Add("NumeroAgencia", ftInteger);
  conta->FieldDefs().Add("DigitoAgencia", ftString);
  conta->FieldDefs().Add("PostoBeneficiario", ftString);
  conta->FieldDefs().Add("NumeroConta", ftInteger);
  conta->FieldDefs().Add("DigitoConta", ftString);
  conta->FieldDefs().Add("CodigoCedente", ftString);
  conta->CreateDataSet();

  TnClientDataSet &q = *consulta;
  std::vector<std::pair<TField *, const TField *>> copias;
  for (const Coluna &c : kColunas)
    if (c.origem == Origem::Consulta)
      copias.emplace_back(inform->FieldByName(c.nome), q.FieldByName(c.nome));
  const TField *qCliente = q.FieldByName("CODIGOCLIENTE"), *qNosso = q.FieldByName("NOSSONUMERO");
  const TField *qBanco = q.FieldByName("CODIGOBANCO"), *qAgencia = q.FieldByName("NUMEROAGENCIA");
  const TField *qConta = q.FieldByName("NUMEROCONTA"), *qCarteira = q.FieldByName("CARTEIRA");
  const TField *qValor = q.FieldByName("VALORDOCUMENTO"), *qVencimento = q.FieldByName("DATAVENCIMENTO");
  TField *fCliente = inform->FieldByName("CodigoClienteTxt"), *fNosso = inform->FieldByName("NossoNumero");
  TField *fEndereco = inform->FieldByName("EnderEscritorio"), *fLinha = inform->FieldByName("LinhaDigitavel");
  TField *fBarra = inform->FieldByName("CodigoBarra"), *fDigitao = inform->FieldByName("DigitaoCobranca");
  TField *fCarteira = inform->FieldByName("Carteira");

  std::string endereco;
  for (q.First(); !q.Eof(); q.Next()) {
    if (q.RecNo() == 1) {
      endereco = EnderecoEscritorio(q);
      if (!q.FieldByName("CODIGOCAIXACONTA")->IsNull()) {
        conta->Append();
        conta->FieldByName("TaxaJuroConta")->SetAsString(TaxaTexto(*q.FieldByName("PERCJUROMESCAIXACONTA")));
        conta->FieldByName("TaxaMultaConta")->SetAsString(TaxaTexto(*q.FieldByName("PERCMULTACAIXACONTA")));
        for (const char *nome : {"CodigoBanco", "NumeroAgencia", "DigitoAgencia", "PostoBeneficiario", "NumeroConta",
                                 "DigitoConta", "CodigoCedente"})
          conta->FieldByName(nome)->SetValue(q.FieldByName(nome)->Value());
        conta->Post();
      }
    }
    // The account first: a part it lacks refuses every slip.
    TnDadosCodigoBarra dados;
    dados.banco = qBanco->AsInteger();
    dados.agencia = NumeroOuNada(*qAgencia);
    dados.carteira = carteira.empty() ? qCarteira->AsString() : carteira;
    dados.conta = NumeroOuNada(*qConta);
    try {
      ConferirBancoBoleto(NumeroOuNada(*qBanco));
      ConferirContaBoleto(dados);
    } catch (const Exception &e) {
      throw Exception(ContaDoBoleto(q, caixaConta) + ": " + e.Message());
    }
    // One title's value or our-number keeps neither the others from their
    // slips nor takes an our-number: it is named, and printed once mended.
    const double valor = qValor->AsFloat();
    if (!ValorNoCodigoBarra(valor)) {
      DeixarTituloFora(*Params(), "Valor fora do código de barras: " + FormatFloat("#,##0.00", valor),
                       TituloDoBoleto(q), "boleto não impresso, nada registrado para o título");
      continue;
    }
    if (!qNosso->IsNull() && !NossoNumeroNoBoleto(dados.banco, qNosso->AsLargeInt())) {
      DeixarTituloFora(*Params(), NossoNumeroForaDoBoleto(qNosso->AsLargeInt()), TituloDoBoleto(q),
                       "boleto não impresso");
      continue;
    }
    // A number given from pNossoNumero that outgrows the bank's width stops the run.
    const std::string nosso = NossoNumeroComDigito(dados.banco, qNosso->IsNull() ? proximo++ : qNosso->AsLargeInt());
    dados.nossoNumero = nosso.substr(0, nosso.size() - 1);
    dados.valor = valor;
    dados.vencimento = qVencimento->AsDateTime();
    const std::string barra = CodigoBarraBoleto(dados);

    inform->Append();
    for (const auto &[para, de] : copias)
      para->SetValue(de->Value());
    if (!qCliente->IsNull())
      fCliente->SetAsString(IntToStr(qCliente->AsLargeInt()));
    fNosso->SetAsString(nosso);
    fEndereco->SetAsString(endereco);
    fBarra->SetAsString(barra);
    fLinha->SetAsString(LinhaDigitavelBoleto(barra));
    fDigitao->SetAsString(DigitaoCobranca(dados.banco));
    fCarteira->SetAsString(dados.carteira);
    for (const auto &[nome, origem] : adicionais)
      inform->FieldByName(nome)->SetValue(inform->FieldByName(origem)->Value());
    inform->Post();
  }
  inform->First();
  conta->First();
  informBoleto_ = Own("cdsInformBoleto", std::move(inform));
  caixaConta_ = Own("cdsCaixaConta", std::move(conta));
}

NRW_REGISTER_MODULE(TnTesDPGerarBoletoGrafico)

} // namespace nrw
