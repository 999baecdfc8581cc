({
 "status": 0,
 "message": "ok",
 "total": 7,
 "results": [
  {
   "name": "听雨茶馆",
   "uid": "p106001",
   "address": "岚渠市湖滨区柳浪巷3号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052001",
   "hotline": "0571-87052001",
   "location": {
    "lat": 30.2496,
    "lng": 120.1522
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106001_1.jpg",
     "desc": "临窗品茶"
    }
   ]
  },
  {
   "name": "岚渠大剧院",
   "uid": "p106002",
   "address": "岚渠市东城区文澜路1号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052002",
   "hotline": "0571-87052002",
   "location": {
    "lat": 30.2618,
    "lng": 120.1723
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106002_1.jpg",
     "desc": "今晚演出：越剧专场"
    }
   ]
  },
  {
   "name": "渠江游船夜航",
   "uid": "p106003",
   "address": "岚渠市渠江区码头路2号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052003",
   "hotline": "0571-87052003",
   "location": {
    "lat": 30.2092,
    "lng": 120.1884
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106003_1.jpg",
     "desc": "夜游渠江"
    }
   ]
  },
  {
   "name": "月湾影城",
   "uid": "p106004",
   "address": "岚渠市新港区月湾路66号",
   "category": 106,
   "tag": "休闲娱乐",
   "phone": "0571-87052004",
   "hotline": "0571-87052004",
   "location": {
    "lat": 30.2896,
    "lng": 120.1551
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p106004_1.jpg",
     "desc": "八个放映厅"
    }
   ]
  },
  {
   "name": "湖滨步行街",
   "uid": "p103001",
   "address": "岚渠市湖滨区湖滨路",
   "category": 103,
   "tag": "购物",
   "phone": "0571-87053001",
   "hotline": "0571-87053001",
   "location": {
    "lat": 30.2559,
    "lng": 120.1604
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p103001_1.jpg",
     "desc": "湖边的购物街"
    }
   ]
  },
  {
   "name": "青石巷手作市集",
   "uid": "p103002",
   "address": "岚渠市东城区青石巷35号",
   "category": 103,
   "tag": "购物",
   "phone": "0571-87053002",
   "hotline": "0571-87053002",
   "location": {
    "lat": 30.2526,
    "lng": 120.1756
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p103002_1.jpg",
     "desc": "纸伞竹编与刺绣"
    }
   ]
  },
  {
   "name": "岚渠百货大楼",
   "uid": "p103003",
   "address": "岚渠市东城区庆春路120号",
   "category": 103,
   "tag": "购物",
   "phone": "0571-87053003",
   "hotline": "0571-87053003",
   "location": {
    "lat": 30.2586,
    "lng": 120.1869
   },
   "pictures": [
    {
     "imgPath": "http://127.0.0.1:8790/upload/place/p103003_1.jpg",
     "desc": "老牌百货"
    }
   ]
  }
 ]
})