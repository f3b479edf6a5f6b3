// Host records of in-app purchases and payments.
#pragma once

#include "bridge/records/enums.h"
#include "bridge/records/kit.h"

namespace keg::bridge {

// Argument of QRV::IAPCreateOneTimePurchaseOrder.
struct IapCreateOneTimePurchaseOrderOptionsOptions {
  // The record does not demand either identifier; whichever is left unset is written as null.
  Text ProductId;
  Text Sku;
  // Unlike a Handler, this callback answers a value. It starts empty, and calling an empty
  // std::function throws std::bad_function_call, so test it first. It is left out of the list
  // below and has to be reached through the C++ record.
  std::function<JsonValue(const JsonValue&)> ProcessProductGrant;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IapCreateOneTimePurchaseOrderOptionsOptions, ProductId, Sku, _extensionData)

// The order of both purchase events.
struct IapCreateOneTimePurchaseOrderResult {
  Text OrderId;
  Text DisplayName;
  Text DisplayAmount;
  // A number of its own beside the text in DisplayAmount; nothing here keeps the two in step, so
  // code that changes one must change the other.
  Number Amount = 0;
  Text Currency;
  Number Fraction = 0;
  Text MiniAppIconUrl;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IapCreateOneTimePurchaseOrderResult, OrderId, DisplayName, DisplayAmount, Amount, Currency,
                Fraction, MiniAppIconUrl, _extensionData)

// Event of QRV::IAPCreateOneTimePurchaseOrder.
struct SuccessEvent {
  Text Type;
  // Absent until set, so a handler has to check it before reading the order.
  Nested<bridge::IapCreateOneTimePurchaseOrderResult> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SuccessEvent, Type, Data, _extensionData)

// A parameter bundle; no call takes it.
struct IapCreateOneTimePurchaseOrderOptions {
  // The nested options carry ProcessProductGrant, so copying this bundle copies that callback
  // along with the two below.
  Nested<bridge::IapCreateOneTimePurchaseOrderOptionsOptions> Options;
  Handler<SuccessEvent> OnEvent;
  AnyHandler OnError;
  ExtensionData _extensionData;
};
// Written out, the bundle is reduced to its options and unknown keys; a bundle read back from JSON
// has three empty callbacks, the nested one included.
KEG_HOST_RECORD(IapCreateOneTimePurchaseOrderOptions, Options, _extensionData)

// Argument of QRV::IAPCreateSubscriptionPurchaseOrder.
struct CreateSubscriptionPurchaseOrderOptionsOptions {
  Text Sku;
  Text OfferId;
  // Same signature as in the one-time options, so one function can serve both kinds of order.
  std::function<JsonValue(const JsonValue&)> ProcessProductGrant;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(CreateSubscriptionPurchaseOrderOptionsOptions, Sku, OfferId, _extensionData)

// Event of QRV::IAPCreateSubscriptionPurchaseOrder.
struct SubscriptionSuccessEvent {
  Text Type;
  // Shares the order record with SuccessEvent, so a member added to that record appears in both
  // events. The event types themselves stay distinct, and a Handler for one does not accept the
  // other.
  Nested<bridge::IapCreateOneTimePurchaseOrderResult> Data;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(SubscriptionSuccessEvent, Type, Data, _extensionData)

// A parameter bundle; no call takes it.
struct CreateSubscriptionPurchaseOrderOptions {
  Nested<bridge::CreateSubscriptionPurchaseOrderOptionsOptions> Options;
  Handler<SubscriptionSuccessEvent> OnEvent;
  AnyHandler OnError;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(CreateSubscriptionPurchaseOrderOptions, Options, _extensionData)

struct IapProductListItem {
  Text Sku;
  Text DisplayAmount;
  Text DisplayName;
  Text IconUrl;
  Text Description;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IapProductListItem, Sku, DisplayAmount, DisplayName, IconUrl, Description, _extensionData)

// Result of QRV::IAPGetProductItemList.
struct IAPGetProductItemListResult {
  // Absent and empty differ: an absent list is written as null, an empty one as [].
  List<IapProductListItem> Products;
  // Nothing in the record makes the error and the products exclude each other, so a reader should
  // look at both. The name is already lower-case and is its own key.
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IAPGetProductItemListResult, Products, error, _extensionData)

struct IAPGetPendingOrdersResultOrder {
  Text OrderId;
  Text Sku;
  // Kept as text and not parsed here; code that compares moments has to convert it first.
  Text PaymentCompletedDate;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IAPGetPendingOrdersResultOrder, OrderId, Sku, PaymentCompletedDate, _extensionData)

// Result of QRV::IAPGetPendingOrders.
struct IAPGetPendingOrdersResult {
  List<IAPGetPendingOrdersResultOrder> Orders;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IAPGetPendingOrdersResult, Orders, error, _extensionData)

struct CompletedOrRefundedOrdersResultOrder {
  Text OrderId;
  Text Sku;
  // An enum cannot be absent, so a new order already shows the status with value 0.
  bridge::CompletedOrRefundedOrdersResultOrderStatus Status = {};
  Text Date;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(CompletedOrRefundedOrdersResultOrder, OrderId, Sku, Status, Date, _extensionData)

// Result of QRV::IAPGetCompletedOrRefundedOrders.
struct CompletedOrRefundedOrdersResult {
  // The flag and the key below are independent members: a true flag does not prove that a key is
  // present, so test NextKey before using it.
  bool HasNext = false;
  Text NextKey;
  List<CompletedOrRefundedOrdersResultOrder> Orders;
  Text error;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(CompletedOrRefundedOrdersResult, HasNext, NextKey, Orders, error, _extensionData)

struct IAPCompleteProductGrantArgs_0Params {
  Text OrderId;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IAPCompleteProductGrantArgs_0Params, OrderId, _extensionData)

// Argument of QRV::IAPCompleteProductGrant.
struct IAPCompleteProductGrantArgs_0 {
  // The order id travels one level down, as in {"params": {"orderId": "A1"}}. Leaving this unset
  // sends null for the whole object, not an object without an id.
  Nested<bridge::IAPCompleteProductGrantArgs_0Params> Params;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(IAPCompleteProductGrantArgs_0, Params, _extensionData)

// Argument of QRV::CheckoutPayment.
struct CheckoutPaymentOptions {
  Text PayToken;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(CheckoutPaymentOptions, PayToken, _extensionData)

// Result of QRV::CheckoutPayment.
struct CheckoutPaymentResult {
  // False until set, so a result that was never filled in reads as a failed payment.
  bool Success = false;
  // May be absent whichever way the flag stands; check it before showing it.
  Text Reason;
  ExtensionData _extensionData;
};
KEG_HOST_RECORD(CheckoutPaymentResult, Success, Reason, _extensionData)

}  // namespace keg::bridge
