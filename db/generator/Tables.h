#pragma once
// The words the demo office is made of: names, streets, towns, services,
// accounts and taxes. Everything the generator writes is drawn from here.
#include <array>

namespace nrw::demo {

struct Town {
  int code; // the suite's own municipality code
  int ibge; // national code
  const char *name;
  const char *uf;
  const char *ddd;
  int cepPrefix; // first five digits of the town's postal codes
};

inline constexpr std::array kTowns = {
    Town{1, 3550308, "São Paulo", "SP", "11", 1310},      Town{2, 3509502, "Campinas", "SP", "19", 1301},
    Town{3, 3548500, "Santos", "SP", "13", 1101},         Town{4, 3543402, "Ribeirão Preto", "SP", "16", 1401},
    Town{5, 3304557, "Rio de Janeiro", "RJ", "21", 2004}, Town{6, 3303302, "Niterói", "RJ", "21", 2402},
    Town{7, 3106200, "Belo Horizonte", "MG", "31", 3011}, Town{8, 3170206, "Uberlândia", "MG", "34", 3840},
    Town{9, 4106902, "Curitiba", "PR", "41", 8001},       Town{10, 4113700, "Londrina", "PR", "43", 8601},
    Town{11, 4314902, "Porto Alegre", "RS", "51", 9001},  Town{12, 4305108, "Caxias do Sul", "RS", "54", 9501},
    Town{13, 4205407, "Florianópolis", "SC", "48", 8801}, Town{14, 4209102, "Joinville", "SC", "47", 8920},
    Town{15, 2927408, "Salvador", "BA", "71", 4002},      Town{16, 2611606, "Recife", "PE", "81", 5001},
    Town{17, 2304400, "Fortaleza", "CE", "85", 6003},     Town{18, 5208707, "Goiânia", "GO", "62", 7400},
};

struct StreetType {
  int code;
  const char *word;
};

inline constexpr std::array kStreetTypes = {
    StreetType{1, "Rua"},     StreetType{2, "Avenida"}, StreetType{3, "Travessa"},
    StreetType{4, "Alameda"}, StreetType{5, "Praça"},   StreetType{6, "Rodovia"},
};

inline constexpr std::array kStreetNames = {
    "XV de Novembro",
    "Sete de Setembro",
    "Marechal Deodoro",
    "Tiradentes",
    "Dom Pedro II",
    "das Palmeiras",
    "das Flores",
    "Barão do Rio Branco",
    "Getúlio Vargas",
    "Santos Dumont",
    "Rui Barbosa",
    "José Bonifácio",
    "Padre Anchieta",
    "Duque de Caxias",
    "Visconde de Mauá",
    "Presidente Vargas",
    "São João",
    "Brasil",
    "Paulista",
    "Afonso Pena",
    "Castro Alves",
    "Machado de Assis",
    "Monteiro Lobato",
    "Cândido Portinari",
    "Anita Garibaldi",
    "Princesa Isabel",
    "Voluntários da Pátria",
    "Bento Gonçalves",
};

inline constexpr std::array kNeighbourhoods = {
    "Centro",        "Jardim América", "Vila Nova",         "Boa Vista",     "Santa Cecília",
    "Bela Vista",    "Cidade Alta",    "Vila Mariana",      "Jardim Europa", "Industrial",
    "São Cristóvão", "Alto da Glória", "Parque das Nações", "Liberdade",     "Moinhos de Vento",
};

inline constexpr std::array kComplements = {
    "", "", "", "Sala 12", "Sala 305", "Loja 2", "Conjunto 41", "Fundos", "Galpão 3", "Apto 82"};

inline constexpr std::array kFirstNames = {
    "Ana",     "Maria",   "José",     "João",     "Antônio", "Francisco", "Carlos",   "Paulo",
    "Pedro",   "Lucas",   "Luiz",     "Marcos",   "Luís",    "Gabriel",   "Rafael",   "Daniel",
    "Márcia",  "Juliana", "Fernanda", "Patrícia", "Aline",   "Sandra",    "Camila",   "Beatriz",
    "Letícia", "Renata",  "Cláudia",  "Helena",   "Sérgio",  "Fábio",     "Vinícius", "Thiago",
};

inline constexpr std::array kSurnames = {
    "Silva",   "Santos",    "Oliveira", "Souza",   "Rodrigues", "Ferreira", "Alves",      "Pereira",
    "Lima",    "Gomes",     "Costa",    "Ribeiro", "Martins",   "Carvalho", "Almeida",    "Lopes",
    "Soares",  "Fernandes", "Vieira",   "Barbosa", "Rocha",     "Dias",     "Nascimento", "Andrade",
    "Moreira", "Nunes",     "Marques",  "Machado", "Mendes",    "Freitas",  "Cardoso",    "Teixeira",
};

// Trade words for company names: "<trade> <surname> Ltda", "<surname> & <surname> <trade>".
inline constexpr std::array kTrades = {
    "Padaria",
    "Mercado",
    "Auto Peças",
    "Farmácia",
    "Construtora",
    "Transportes",
    "Comércio de Tecidos",
    "Restaurante",
    "Distribuidora",
    "Metalúrgica",
    "Papelaria",
    "Clínica Odontológica",
    "Imobiliária",
    "Materiais de Construção",
    "Oficina Mecânica",
    "Informática",
    "Confecções",
    "Laboratório",
    "Pet Shop",
    "Escola de Idiomas",
};

inline constexpr std::array kCompanySuffixes = {"Ltda", "Ltda", "Ltda", "ME", "EIRELI", "S/A", "Ltda - EPP"};

struct Office {
  int code; // office = person = company code
  const char *name;
  int town; // index into kTowns
  const char *email;
  const char *site;
};

inline constexpr std::array kOffices = {
    Office{1, "Escritório Contábil Horizonte Ltda", 0, "contato@horizontecontabil.com.br",
           "www.horizontecontabil.com.br"},
    Office{2, "Organização Contábil Serra Azul S/S", 6, "atendimento@serraazul.cnt.br", "www.serraazul.cnt.br"},
    Office{3, "Ribeiro & Associados Contadores", 8, "financeiro@ribeiroassociados.com.br",
           "www.ribeiroassociados.com.br"},
};

struct Account {
  int code;
  int office;
  const char *description;
  int bank; // 0: cash, no bank
};

inline constexpr std::array kAccounts = {
    Account{1, 1, "Caixa Geral", 0},
    Account{2, 1, "Banco do Brasil - 1234-5", 1},
    Account{3, 1, "Itaú - 0456-7", 341},
    Account{4, 2, "Caixa Geral", 0},
    Account{5, 2, "Bradesco - 2233-1", 237},
    Account{6, 2, "Sicoob - 3001-9", 756},
    Account{7, 3, "Caixa Geral", 0},
    Account{8, 3, "Santander - 0789-2", 33},
    Account{9, 3, "Caixa Econômica - 1601-0", 104},
};

// Service types: 1 billing, 2 reimbursement, -1 bonus/discount, -2 credit of
// the previous month.
struct Service {
  int code;
  const char *description;
  int type;
  int plan; // chart-of-accounts code
};

inline constexpr std::array kServices = {
    Service{1, "Honorários contábeis", 1, 3101},
    Service{2, "Departamento pessoal e folha de pagamento", 1, 3102},
    Service{3, "Escrituração fiscal", 1, 3103},
    Service{4, "Abertura e alteração contratual", 1, 3104},
    Service{5, "Declaração de imposto de renda pessoa física", 1, 3105},
    Service{6, "Consultoria tributária (horas)", 1, 3106},
    Service{7, "Reembolso de taxas e guias", 2, 3201},
    Service{8, "Reembolso de despesas de cartório", 2, 3202},
    Service{9, "Desconto por pontualidade", -1, 3301},
    Service{10, "Bonificação contratual", -1, 3302},
    Service{11, "Crédito do mês anterior", -2, 3401},
    Service{12, "Troco do mês anterior", -2, 3402},
};

inline constexpr int kServiceFees = 1, kServicePayroll = 2, kServiceTax = 3, kServiceContract = 4, kServiceIrpf = 5,
                     kServiceHours = 6, kServiceFeesRefund = 7, kServiceNotaryRefund = 8, kServiceDiscount = 9,
                     kServiceBonus = 10, kServiceCredit = 11;

struct FederalService {
  int id;
  int code;
  const char *description;
  int type; // 0: federal list
};

inline constexpr std::array kFederalServices = {
    FederalService{1, 1701, "Assessoria ou consultoria de qualquer natureza", 0},
    FederalService{2, 1719, "Contabilidade, inclusive serviços técnicos e auxiliares", 0},
    FederalService{3, 1702, "Datilografia, digitação, estenografia, expediente e secretaria em geral", 0},
    FederalService{4, 1720, "Consultoria e assessoria econômica ou financeira", 0},
    FederalService{5, 9001, "Serviços contábeis (lista municipal)", 1},
};

struct Tax {
  int code;
  int variation;
  const char *description;
};

inline constexpr std::array kTaxes = {
    Tax{1708, 1, "IRRF - Remuneração de serviços profissionais"},
    Tax{5952, 1, "Retenção de CSLL, COFINS e PIS/PASEP"},
    Tax{5960, 1, "COFINS - Retenção na fonte"},
    Tax{5979, 1, "PIS/PASEP - Retenção na fonte"},
    Tax{5987, 1, "CSLL - Retenção na fonte"},
    Tax{2631, 1, "INSS - Retenção sobre serviços"},
    Tax{8109, 2, "PIS - Faturamento"},
    Tax{2172, 1, "COFINS - Faturamento"},
    Tax{2089, 1, "IRPJ - Lucro presumido"},
    Tax{2372, 1, "CSLL - Lucro presumido"},
};

// Monthly and quarterly obligations of every client company.
struct Obligation {
  int tax;
  int variation;
  int everyMonths;
  double rate; // of the company's monthly turnover
};

inline constexpr std::array kObligations = {
    Obligation{8109, 2, 1, 0.0065},
    Obligation{2172, 1, 1, 0.03},
    Obligation{2089, 1, 3, 0.048},
    Obligation{2372, 1, 3, 0.0288},
};

struct Currency {
  int code;
  const char *name;
  int decimals;
  int quoteType; // 2 monthly, 7 yearly, other daily
};

inline constexpr std::array kCurrencies = {
    Currency{1, "Dólar americano", 4, 1},
    Currency{2, "Salário mínimo", 2, 2},
    Currency{3, "Índice de reajuste anual", 6, 7},
};

struct PayableAccount {
  int code;
  const char *description;
  long cents; // typical monthly amount
};

inline constexpr std::array kPayableAccounts = {
    PayableAccount{1, "Aluguel", 450000},
    PayableAccount{2, "Energia elétrica", 68000},
    PayableAccount{3, "Telefonia e internet", 32000},
    PayableAccount{4, "Material de escritório", 21000},
    PayableAccount{5, "Serviços de limpeza", 140000},
};

inline constexpr std::array kSuppliers = {
    "Imobiliária Central Ltda", "Companhia Energética Estadual", "Conecta Telecom S/A",
    "Papelaria Rápida Ltda",    "Limpeza Total Serviços Ltda",
};

inline constexpr std::array kAccountants = {"Marcos Vinícius Teixeira", "Helena Souza Andrade"};

} // namespace nrw::demo
